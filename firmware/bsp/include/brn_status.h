/* Status codes of the board-support drivers that report more than success or failure. */
#ifndef BRN_STATUS_H
#define BRN_STATUS_H

#define BNST_SUCCESS 0u
#define BNST_FAILURE 1u
#define BNST_DEVICE_IS_STARTED 5u
#define BNST_INVALID_PARAM 15u
/* A controller that did not finish within its bound; the same number as the system's
 * time-out result, so that it passes up unchanged. */
#define BNST_TIMEOUT 16u
#define BNST_IIC_BUS_BUSY 1077u
#define BNST_IIC_GENERAL_CALL_ADDRESS 1078u
#define BNST_IIC_ARB_LOST 1089u

#endif
