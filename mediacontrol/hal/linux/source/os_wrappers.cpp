// Thin wrappers over POSIX for the media libraries.
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "media_hal_os.h"

extern "C" {

// These functions forward to pthread and C library calls under the names the media libraries use.
// The thread functions share one convention: a zero handle means no thread, which
// os_destroy_thread stores after its join and which it and os_check_thread test before touching
// the handle.
int os_create_mutex(os_mutex_t *m) {
  pthread_mutex_init(&m->mutex, nullptr);
  return 0;
}
int os_lock_mutex(os_mutex_t *m) {
  pthread_mutex_lock(&m->mutex);
  return 0;
}
int os_unlock_mutex(os_mutex_t *m) {
  pthread_mutex_unlock(&m->mutex);
  return 0;
}
int os_destroy_mutex(os_mutex_t *m) {
  pthread_mutex_destroy(&m->mutex);
  return 0;
}

// The attribute wrappers and os_create_thread hand back the pthread error number itself, so
// callers compare with 0 and do not consult errno.
int os_pthread_attr_init(os_pthread_attr_t *attr) { return pthread_attr_init(attr); }
int os_pthread_attr_destroy(os_pthread_attr_t *attr) { return pthread_attr_destroy(attr); }
int os_pthread_attr_setstacksize(os_pthread_attr_t *attr, size_t size) { return pthread_attr_setstacksize(attr, size); }
// Both arguments are ignored and the attribute stays as it was.
int os_thread_attr_setpriority(os_pthread_attr_t *, int) { return 0; }

int os_create_thread(os_pthread_t *thread, os_pthread_attr_t *attr, void *(*start)(void *), void *arg) {
  return pthread_create(thread, attr, start, arg);
}

// Blocks until the thread ends, so the thread must have been told to stop first. A second call
// finds the zero handle and answers 0.
int os_destroy_thread(os_pthread_t *thread) {
  if (*thread == os_pthread_t{}) return 0;
  pthread_join(*thread, nullptr);
  // A joined handle may be reused by the system for another thread: never probe it again.
  *thread = os_pthread_t{};
  return 0;
}

int os_check_thread(os_pthread_t *thread) {
  if (*thread == os_pthread_t{}) return 0;
  // Signal 0 delivers nothing and only asks whether the thread can be signalled.
  return pthread_kill(*thread, 0) == 0 ? 1 : 0;
}

void *os_malloc(unsigned int size) { return malloc(size); }
void os_free(void *p) { free(p); }
void *os_memset(void *p, int value, unsigned int count) { return memset(p, value, count); }
void *os_memcpy(void *dst, const void *src, size_t count) { return memcpy(dst, src, count); }
void os_usleep(unsigned int us) { usleep(us); }

}  // extern "C"
