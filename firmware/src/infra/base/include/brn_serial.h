/* Serial console byte output and input. Declared here, below the board support, because the
 * board formatter prints through it; the board's serial driver provides both (a test may
 * link a capturing double instead). */
#ifndef BRN_SERIAL_H
#define BRN_SERIAL_H

#ifdef __cplusplus
extern "C" {
#endif

/* Waits while the transmit FIFO is full, then sends the byte. */
void outbyte(char c);
/* Waits while the receive FIFO is empty, then returns the low 8 bits of the data register. */
char inbyte(void);

#ifdef __cplusplus
}
#endif

#endif
