// The processor's vectors and the entry routines of the exceptions the firmware handles
// itself. Supervisor calls and IRQs go to the kernel's entries. The host has no vectors: its
// faults never reach the firmware.
#include "brn_platform.h"

#if BRN_TARGET
__asm__(
    ".section .vectors, \"ax\"\n"
    ".global _vector_table\n"
    "_vector_table:\n"
    "  ldr pc, =_boot\n"
    "  ldr pc, =Brn_UndefinedEntry\n"
    "  ldr pc, =FreeRTOS_SWI_Handler\n"
    "  ldr pc, =Brn_PrefetchAbortEntry\n"
    "  ldr pc, =Brn_DataAbortEntry\n"
    "  nop\n"
    "  ldr pc, =FreeRTOS_IRQ_Handler\n"
    "  ldr pc, =Brn_FiqEntry\n"
    ".ltorg\n"
    ".text\n"
    // Undefined instruction: the return address is 4 past it.
    "Brn_UndefinedEntry:\n"
    "  stmdb sp!, {r0-r3, r12, lr}\n"
    "  ldr r0, =UndefinedExceptionAddr\n"
    "  sub r1, lr, #4\n"
    "  str r1, [r0]\n"
    "  bl UndefinedException\n"
    "  ldmia sp!, {r0-r3, r12, lr}\n"
    "  movs pc, lr\n"
    // Prefetch abort: 4 past the instruction.
    "Brn_PrefetchAbortEntry:\n"
    "  stmdb sp!, {r0-r3, r12, lr}\n"
    "  ldr r0, =PrefetchAbortAddr\n"
    "  sub r1, lr, #4\n"
    "  str r1, [r0]\n"
    "  bl PrefetchAbortInterrupt\n"
    "  ldmia sp!, {r0-r3, r12, lr}\n"
    "  subs pc, lr, #4\n"
    // Data abort: 8 past the instruction.
    "Brn_DataAbortEntry:\n"
    "  stmdb sp!, {r0-r3, r12, lr}\n"
    "  ldr r0, =DataAbortAddr\n"
    "  sub r1, lr, #8\n"
    "  str r1, [r0]\n"
    "  bl DataAbortInterrupt\n"
    "  ldmia sp!, {r0-r3, r12, lr}\n"
    "  subs pc, lr, #8\n"
    "Brn_FiqEntry:\n"
    "  stmdb sp!, {r0-r3, r12, lr}\n"
    "  bl FIQInterrupt\n"
    "  ldmia sp!, {r0-r3, r12, lr}\n"
    "  subs pc, lr, #4\n"
    ".ltorg\n");
#endif
