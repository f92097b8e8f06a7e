// The exception table and the entry routines the vectors call.
#include "brn_cpu.h"
#include "brn_exception.h"
#include "fw_assert.h"

extern "C" {

uint32_t UndefinedExceptionAddr = 0;
uint32_t PrefetchAbortAddr = 0;
uint32_t DataAbortAddr = 0;

void Brn_ExceptionNullHandler(void *data) { Brn_HaltCore("exception without a handler, data", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data))); }
void Brn_UndefinedExceptionHandler(void *) { Brn_HaltCore("undefined instruction at", UndefinedExceptionAddr); }
void Brn_PrefetchAbortHandler(void *) { Brn_HaltCore("prefetch abort at", PrefetchAbortAddr); }
void Brn_DataAbortHandler(void *) { Brn_HaltCore("data abort at", DataAbortAddr); }

BnExc_VectorTableEntry BnExc_VectorTable[BN_EXCEPTION_ID_LAST + 1] = {
    {Brn_ExceptionNullHandler, nullptr},       // reset
    {Brn_UndefinedExceptionHandler, nullptr},  // undefined instruction
    {Brn_ExceptionNullHandler, nullptr},       // supervisor call
    {Brn_PrefetchAbortHandler, nullptr},       // prefetch abort
    {Brn_DataAbortHandler, nullptr},           // data abort
    {Brn_ExceptionNullHandler, nullptr},       // IRQ
    {Brn_ExceptionNullHandler, nullptr},       // FIQ
};

void Brn_ExceptionRegisterHandler(uint32_t exceptionId, Brn_ExceptionHandler handler, void *data) {
  BRN_ASSERT_VOID(exceptionId <= BN_EXCEPTION_ID_LAST);
  BnExc_VectorTable[exceptionId] = {handler, data};
}

void Brn_ExceptionInit(void) {}

}  // extern "C"

namespace {
void call(uint32_t id) { BnExc_VectorTable[id].Handler(BnExc_VectorTable[id].Data); }
}  // namespace

extern "C" {
void UndefinedException(void) { call(BN_EXCEPTION_ID_UNDEFINED_INT); }
void PrefetchAbortInterrupt(void) { call(BN_EXCEPTION_ID_PREFETCH_ABORT_INT); }
void DataAbortInterrupt(void) { call(BN_EXCEPTION_ID_DATA_ABORT_INT); }
void FIQInterrupt(void) { call(BN_EXCEPTION_ID_FIQ_INT); }
}
