/* The area shared by the four firmware cores. */
#ifndef AMP_CORE_DATA_H
#define AMP_CORE_DATA_H

#ifdef __cplusplus
extern "C" {
#endif

/* Sets this core's pointers into the shared area; called once by start-up before any
 * thread runs. */
void amp_core_data_init(void);

#ifdef __cplusplus
}
#endif

#endif
