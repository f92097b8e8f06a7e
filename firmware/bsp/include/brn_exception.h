/* The processor's exception table: a handler and its data per exception. The vectors send
 * undefined instructions, prefetch aborts, data aborts and FIQs to the entry routines
 * below, which record the faulting address and call the table's handler; supervisor calls
 * and IRQs go to the kernel's own entries. */
#ifndef BRN_EXCEPTION_H
#define BRN_EXCEPTION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  BN_EXCEPTION_ID_RESET = 0,
  BN_EXCEPTION_ID_UNDEFINED_INT = 1,
  BN_EXCEPTION_ID_SWI_INT = 2,
  BN_EXCEPTION_ID_PREFETCH_ABORT_INT = 3,
  BN_EXCEPTION_ID_DATA_ABORT_INT = 4,
  BN_EXCEPTION_ID_IRQ_INT = 5,
  BN_EXCEPTION_ID_FIQ_INT = 6,
  BN_EXCEPTION_ID_LAST = 6
};

typedef void (*Brn_ExceptionHandler)(void *data);

typedef struct {
  Brn_ExceptionHandler Handler;
  void *Data;
} BnExc_VectorTableEntry;

extern BnExc_VectorTableEntry BnExc_VectorTable[BN_EXCEPTION_ID_LAST + 1];

/* An index above BN_EXCEPTION_ID_LAST is a board-support assertion. */
void Brn_ExceptionRegisterHandler(uint32_t exceptionId, Brn_ExceptionHandler handler, void *data);
/* Nothing to do: the table is ready from the start. */
void Brn_ExceptionInit(void);

/* The defaults: each stops the core for good. */
void Brn_ExceptionNullHandler(void *data);
void Brn_UndefinedExceptionHandler(void *data);
void Brn_PrefetchAbortHandler(void *data);
void Brn_DataAbortHandler(void *data);

/* Faulting addresses the vectors record: the undefined instruction (return address - 4),
 * the aborted prefetch (- 4) and the instruction that made the data abort (- 8). */
extern uint32_t UndefinedExceptionAddr;
extern uint32_t PrefetchAbortAddr;
extern uint32_t DataAbortAddr;

/* Entry routines: each calls its table entry's handler with its data. */
void UndefinedException(void);
void PrefetchAbortInterrupt(void);
void DataAbortInterrupt(void);
void FIQInterrupt(void);

#ifdef __cplusplus
}
#endif

#endif
