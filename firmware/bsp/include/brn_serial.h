/* Serial console byte output (the board formatter prints through it). */
#ifndef BRN_SERIAL_H
#define BRN_SERIAL_H

#ifdef __cplusplus
extern "C" {
#endif

/* Waits while the transmit FIFO is full, then sends the byte. */
void outbyte(char c);

#ifdef __cplusplus
}
#endif

#endif
