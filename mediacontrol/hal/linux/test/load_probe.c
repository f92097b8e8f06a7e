/* Loads each library named on the command line with every symbol bound at once, as the media
 * libraries are bound: "loaded NAME" or "cannot load NAME: why" (and exit 1). */
#include <dlfcn.h>
#include <stdio.h>

int main(int argc, char **argv) {
    for (int i = 1; i < argc; i++) {
        if (!dlopen(argv[i], RTLD_NOW | RTLD_GLOBAL)) {
            printf("cannot load %s: %s\n", argv[i], dlerror());
            return 1;
        }
        printf("loaded %s\n", argv[i]);
    }
    return 0;
}
