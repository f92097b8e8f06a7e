/* The board's timers: the tick timer that drives the kernel tick (a triple-timer counter
 * whose base the build names in xtick_timer) and the delay of usleep (the processor's
 * generic count, fed by the system timestamp counter). */
#ifndef BRN_TIMER_H
#define BRN_TIMER_H

#include <stdint.h>

#include "brn_ttcps.h"

#ifdef __cplusplus
extern "C" {
#endif

#define BN_TIMESTAMP_CLOCK_HZ 99999001u
#define BN_TICK_TIMER_PRIORITY 240u

typedef void (*BnTimer_Callback)(void *arg);

/* The timer operations, filled by the static constructor xtimerinit. */
typedef struct {
  void (*Delay)(uint32_t delay, uint32_t frequency);
  void (*SetIntrHandler)(BnTimer_Callback callback, void *arg, uint8_t priority);
  void (*SetTickInterval)(uint32_t milliseconds);
  void (*SleepTimerStop)(void); /* none */
  void (*TickTimerStop)(void);
  void (*ClearTickInterrupt)(void);
  BnTimer_Callback Callback;
  void *CallbackArg;
  BnTtcPs TtcInstance;
} BnTimer;

extern BnTimer TimerInst;
/* Base of the counter that drives the kernel tick (per build). */
extern const uint32_t xtick_timer;

/* Through the timer operations when present. */
void BnTimer_SetInterval(uint32_t milliseconds);
void BnTimer_SetHandler(BnTimer_Callback callback, void *arg, uint8_t priority);

/* The operations themselves. */
void BnCortexr5_ModifyInterval(uint32_t delay, uint32_t frequency);
void BnTimer_TtcSetIntrHandler(BnTimer_Callback callback, void *arg, uint8_t priority);
void BnTimer_TtcTickInterval(uint32_t milliseconds);
void BnTickTimer_TtcStop(void);
void BnTickTimer_ClearTtcInterrupt(void);
/* The tick counter's status handler: calls the timer's callback. */
void BnTtc_CallbackHandler(void *callBackRef, uint32_t status);

#ifdef __cplusplus
}
#endif

#endif
