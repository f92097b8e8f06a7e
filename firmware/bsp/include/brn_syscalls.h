/* The system calls the C library makes, answered by the board: the standard streams on the
 * serial console, the C library's own 8 KB heap, and the process calls of a single program
 * that never ends. On the host the exit stub keeps its own name (the host's _exit is the
 * process's); the others are the C library's names on both machines. */
#ifndef BRN_SYSCALLS_H
#define BRN_SYSCALLS_H

#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>

#include "brn_platform.h"

#ifdef __cplusplus
extern "C" {
#endif

#define BRN_LIBC_HEAP_SIZE 0x2000u

/* Every byte through outbyte, a line feed as carriage return and line feed; the length, or
 * the length itself when it is 0 or negative. A null buffer writes nothing and answers 0.
 * The file number is ignored. */
int _write(int file, char *ptr, int len);
/* Bytes from inbyte until len of them or a carriage return or line feed (stored and
 * counted); the count, 0 for a null buffer. */
int _read(int file, char *ptr, int len);
/* Moves the end of the C library's heap; the old end, or (void *)-1 without moving when the
 * new end would leave the heap. */
void *_sbrk(ptrdiff_t increment);
/* A character device; 0 (-1 for a null record). */
int _fstat(int file, struct stat *st);
int _isatty(int file);
/* Illegal seek: the error number becomes 29; -1. */
long _lseek(int file, long offset, int whence);
int _close(int file);
int _getpid(void);
/* Process 1 ends with the signal as its status; any other: 0. */
int _kill(int pid, int sig);
/* Address of the C library's error number. */
int *__errno(void);

/* The exit stub: the core stops for good. */
#if BRN_TARGET
__attribute__((noreturn)) void _exit(int status);
#else
__attribute__((noreturn)) void Brn_ExitStub(int status);
#endif

#ifdef __cplusplus
}
#endif

#endif
