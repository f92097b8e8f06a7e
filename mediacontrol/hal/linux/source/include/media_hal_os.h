/* Operating-system wrappers of the media libraries: threads, mutexes and memory. A result of
 * 0 means success. */
#ifndef MEDIA_HAL_OS_H
#define MEDIA_HAL_OS_H

#include <pthread.h>
#include <stddef.h>

#define MEDIA_HAL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef struct os_mutex_t {
    pthread_mutex_t mutex;
} os_mutex_t;
typedef pthread_t os_pthread_t;
typedef pthread_attr_t os_pthread_attr_t;

/* The mutex wrappers answer 0 whatever the system says. */
MEDIA_HAL_API int os_create_mutex(os_mutex_t *m);
MEDIA_HAL_API int os_lock_mutex(os_mutex_t *m);
MEDIA_HAL_API int os_unlock_mutex(os_mutex_t *m);
MEDIA_HAL_API int os_destroy_mutex(os_mutex_t *m);

MEDIA_HAL_API int os_pthread_attr_init(os_pthread_attr_t *attr);
MEDIA_HAL_API int os_pthread_attr_destroy(os_pthread_attr_t *attr);
MEDIA_HAL_API int os_pthread_attr_setstacksize(os_pthread_attr_t *attr, size_t size);
MEDIA_HAL_API int os_thread_attr_setpriority(os_pthread_attr_t *attr, int policy);
MEDIA_HAL_API int os_create_thread(os_pthread_t *thread, os_pthread_attr_t *attr, void *(*start)(void *), void *arg);
/* Joins the thread and clears the handle, so that os_check_thread answers 0 for it. */
MEDIA_HAL_API int os_destroy_thread(os_pthread_t *thread);
/* 1 while the thread exists, 0 for an ended or joined one (a joined handle is not probed). */
MEDIA_HAL_API int os_check_thread(os_pthread_t *thread);

MEDIA_HAL_API void *os_malloc(unsigned int size);
MEDIA_HAL_API void os_free(void *p);
MEDIA_HAL_API void *os_memset(void *p, int value, unsigned int count);
MEDIA_HAL_API void *os_memcpy(void *dst, const void *src, size_t count);
MEDIA_HAL_API void os_usleep(unsigned int us);

#ifdef __cplusplus
}

/* Holds an os_mutex_t for a scope. */
class OsMutexHold {
 public:
    explicit OsMutexHold(os_mutex_t &m) : m_(m) { os_lock_mutex(&m_); }
    ~OsMutexHold() { os_unlock_mutex(&m_); }
    OsMutexHold(const OsMutexHold &) = delete;
    OsMutexHold &operator=(const OsMutexHold &) = delete;

 private:
    os_mutex_t &m_;
};
#endif

#endif
