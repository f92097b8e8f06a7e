/* Real-time kernel stand-in: the subset of the kernel's API the firmware calls, under the
 * kernel's own names and semantics, implemented over POSIX threads on the host. On the target
 * the real kernel provides these declarations; the firmware includes them the same way. */
#ifndef INC_FREERTOS_H
#define INC_FREERTOS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef long BaseType_t;
typedef unsigned long UBaseType_t;
typedef uint32_t TickType_t;
typedef uint32_t StackType_t;
typedef uint32_t configSTACK_DEPTH_TYPE;

#define portMAX_DELAY ((TickType_t)0xffffffffUL)
#define pdFALSE ((BaseType_t)0)
#define pdTRUE ((BaseType_t)1)
#define pdPASS pdTRUE
#define pdFAIL pdFALSE
#define errQUEUE_EMPTY ((BaseType_t)0)
#define errQUEUE_FULL ((BaseType_t)0)
#define errCOULD_NOT_ALLOCATE_REQUIRED_MEMORY ((BaseType_t)-1)

/* Kernel configuration the firmware relies on. */
#define configMAX_PRIORITIES 8
#define configTICK_RATE_HZ 100
#define configMINIMAL_STACK_SIZE 200
#define configTIMER_TASK_PRIORITY 7
#define configTIMER_TASK_STACK_DEPTH 400
#define configTOTAL_HEAP_SIZE ((size_t)0x2300000)
#define configMAX_TASK_NAME_LEN 20
#define configTASK_NOTIFICATION_ARRAY_ENTRIES 1

#define portTICK_PERIOD_MS ((TickType_t)1000 / configTICK_RATE_HZ)
#define pdMS_TO_TICKS(ms) ((TickType_t)(((TickType_t)(ms) * (TickType_t)configTICK_RATE_HZ) / (TickType_t)1000U))

/* Kernel assertion: prints "Assert failed in file %s, line %lu\r\n" and stops the core. */
void vApplicationAssert(const char *file, uint32_t line);
#define configASSERT(x) do { if (!(x)) vApplicationAssert(__FILE__, __LINE__); } while (0)

/* Heap (first fit with coalescing, configTOTAL_HEAP_SIZE bytes). */
void *pvPortMalloc(size_t size);
void vPortFree(void *p);
size_t xPortGetFreeHeapSize(void);
/* Called by pvPortMalloc when the heap cannot serve a request; provided by the application. */
void vApplicationMallocFailedHook(void);

/* Port: interrupts and yields. */
/* Set by an interrupt handler that woke a task which should run next; the interrupt exit
 * switches task and clears it. */
extern volatile uint32_t ulPortYieldRequired;
BaseType_t xPortInstallInterruptHandler(uint16_t id, void (*handler)(void *), void *arg);
void vPortEnableInterrupt(uint8_t id);
void vPortDisableInterrupt(uint8_t id);
void vPortYield(void);
#define portYIELD() vPortYield()
#define portYIELD_FROM_ISR(x) do { if ((x) != pdFALSE) ulPortYieldRequired = pdTRUE; } while (0)
#define portEND_SWITCHING_ISR(x) portYIELD_FROM_ISR(x)
/* The port's IRQ entry calls this with the acknowledged interrupt identifier; provided by the
 * application (the board-support interrupt dispatch). */
void vApplicationIRQHandler(uint32_t ulICCIAR);
/* Called by the scheduler start to set up the tick interrupt; provided by the application.
 * Its interrupt handler calls FreeRTOS_Tick_Handler. */
void vConfigureTickInterrupt(void);
void FreeRTOS_Tick_Handler(void);

#ifdef __cplusplus
}
#endif

#endif
