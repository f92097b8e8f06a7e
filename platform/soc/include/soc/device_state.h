/* Where the SoC memory keeps the state of the device models that several processes serve:
 * its size, its physical address on a memory device (the guest's /dev/mem) and each model's
 * fixed slice. Plain C without includes, for the processes and the guest's kernel modules. */
#ifndef SOC_DEVICE_STATE_H
#define SOC_DEVICE_STATE_H

#define SOC_DEVICE_STATE_SIZE 0x800000u
#define SOC_DEVICE_STATE_PA 0x1E4E8000u /* its physical address on a memory device */
#define SOC_DEVICE_STATE_IPI 0x0000u /* 0x1000 bytes */
#define SOC_DEVICE_STATE_I2C 0x10000u /* 0x4C0000 bytes: I2C controllers, buses, devices and log */

#endif
