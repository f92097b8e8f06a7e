/*
 * Hands control to main_lib; the 0 becomes the exit status if main_lib returns.
 */
#include "main_app.h"

int main(int argc, char **argv) {
  (void)argc;
  (void)argv;
  main_lib();
  return 0;
}
