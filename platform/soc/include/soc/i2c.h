/* The I2C buses and their controllers.
 *
 * One bus per controller: the two processing-system (PS) controllers at 0xF1940000 and
 * 0xF1950000 (polled, 16-byte FIFO) and the AXI controllers at 0x80000000, 0x80010000 and
 * 0x80020000 (interrupt driven, 16-entry transmit and receive FIFOs). As on the SoC, every
 * process sees the same controllers and the same devices: their state lies in the SoC memory
 * file, so a transfer that core 6 starts on PS controller 0 is on the bus core 7 polls.
 *
 * Devices sit on a bus at a 7-bit address. A device is an instance of a kind (a row of the
 * kind table in i2c_bus.cpp): the kind answers the bus events (start with the direction,
 * each byte written or read, stop) from the device's state bytes in the shared file, so a
 * model of a sensor or a serialiser plugs in as one more kind. Faults are injected per
 * device, in front of its kind: a NACK of the address or of a data byte, a lost
 * arbitration, or a device that holds the bus (stretches the clock) once addressed, until
 * the master gives the transfer up (a FIFO clear or a reset of its controller).
 *
 * PS transfers take bus time: nine bit times a byte at the rate the control register's
 * divisors set (input clock / (22 x (A + 1) x (B + 1))), on the host's monotonic clock sped
 * up by TALVERN_TICK_US as the kernel tick is; AXI transfers move a byte as soon as the
 * FIFOs allow. */
#ifndef SOC_I2C_H
#define SOC_I2C_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bus numbers of this model (not the firmware's HAL bus numbers). */
typedef enum {
  SOC_I2C_PS0 = 0, /* PS controller at 0xF1940000 */
  SOC_I2C_PS1,     /* PS controller at 0xF1950000 */
  SOC_I2C_AXI0,    /* AXI controller at 0x80000000 */
  SOC_I2C_AXI1,    /* AXI controller at 0x80010000 */
  SOC_I2C_AXI2,    /* AXI controller at 0x80020000 */
  SOC_I2C_BUSES
} SocI2cBusId;

#define SOC_I2C_PS_BASE(n) (0xF1940000u + (n) * 0x10000u)
#define SOC_I2C_PS_CLOCK_HZ 159998398u
#define SOC_I2C_AXI_BASE(n) (0x80000000u + (n) * 0x10000u)
/* The AXI controller block whose timing registers the firmware reads for diagnostics. */
#define SOC_I2C_AXI_TIMING_BASE 0x80070000u
/* Controller identifiers of the AXI controllers' interrupts (shared 90, 88 and 89). */
#define SOC_I2C_AXI_IRQ(n) ((n) == 0 ? 122u : 120u + (n) - 1u)

#define SOC_I2C_DEVICES 64u         /* device slots shared by all buses: a full FMC board and more */
#define SOC_I2C_STATE_BYTES 0x10800u /* a device's state bytes, for its kind */
#define SOC_I2C_FRAME_BYTES 64u      /* bytes of a device's last frame that are kept */

/* What a device answers to a bus event. */
typedef enum {
  SOC_I2C_ACK = 0,
  SOC_I2C_NACK,
  SOC_I2C_ARB_LOST, /* another master won the bus */
  SOC_I2C_HOLD      /* the device stretches the clock: the transfer stops where it is */
} SocI2cAnswer;

/* A device kind: its answers, called under the bus lock with the device's state bytes. The
 * members after stop are optional (null): a kind whose state begins with a register map
 * says so, and the link kinds tell the bus where a device answers and what stands behind it. */
typedef struct {
  const char *name;
  /* New device at its 7-bit address: config is the kind's own record (may be NULL). 0 or
   * -EINVAL. */
  int (*init)(uint8_t *state, const void *config, uint8_t addr);
  SocI2cAnswer (*start)(uint8_t *state, int read);
  SocI2cAnswer (*write)(uint8_t *state, uint8_t byte);
  uint8_t (*read)(uint8_t *state);
  void (*stop)(uint8_t *state);
  int regmap;                                  /* the state begins with a register map */
  uint8_t (*address)(const uint8_t *state);    /* the 7-bit address it answers at now */
  uint32_t (*lines)(const uint8_t *state);     /* an expander's enable lines */
  void (*power_up)(uint8_t *state);            /* its enable line went high */
  int (*link_up)(const uint8_t *state, unsigned link); /* a deserializer's link selected and locked */
  /* A serializer: a transfer to addr on its near side reaches the device whose own address is
   * target behind it. */
  int (*forwards)(const uint8_t *state, uint8_t addr, uint8_t target);
} SocI2cDeviceKind;

/* Kinds of the table. */
#define SOC_I2C_KIND_REGMAP 1u
#define SOC_I2C_KIND_EXPANDER 2u
#define SOC_I2C_KIND_DESERIALIZER 3u
#define SOC_I2C_KIND_SERIALIZER 4u
#define SOC_I2C_KIND_SENSOR 5u

/* Where a device sits: on an enable line (a bit of an expander, on any bus), behind a link of
 * a deserializer or behind a serializer. It answers only while its line is high and every link
 * in front of it is selected and locked; behind a serializer it answers at the alias the
 * serializer translates to its own address, and also at its own address when untranslated.
 * Device numbers are what soc_i2c_attach_device answers; -1 for none. */
typedef struct {
  int enable_device;
  uint8_t enable_bit;
  int upstream_device;
  uint8_t upstream_link; /* behind a deserializer: 0 link A, 1 link B */
  uint8_t untranslated;
} SocI2cTopology;
#define SOC_I2C_TOPOLOGY_NONE {-1, 0, -1, 0, 0}

/* As soc_i2c_attach with a place in the topology (NULL: none); the device's number (0 or
 * more) or a negative errno. Devices with an enable line or a link may share an address. */
int soc_i2c_attach_device(unsigned bus, uint8_t addr, unsigned kind, const void *config,
                          const SocI2cTopology *topology);

/* An expander: a register map of 256 registers with 1-byte addresses whose enable register's
 * bits drive the enable lines. A line going high powers its devices up again: a deserializer
 * comes back at its power-up address with its power-up registers. */
typedef struct {
  uint8_t enable_register;
} SocI2cExpanderConfig;

/* A deserializer variant, as data. */
typedef enum {
  SOC_I2C_DES_MAX9296 = 0,  /* links selected by CTRL0 bits 0-1; CTRL3 bit 3: the selected links locked */
  SOC_I2C_DES_MAX96716 = 1, /* selected by GMSL1_EN bits 0-1; CTRL3 bit 3 link A, CTRL9 bit 3 link B */
} SocI2cDesVariant;

/* How a link behaves, counted in reads of its lock bit since the link's last restart (CTRL0
 * bit 5, and register 0x0012 bit 5 for link B of the MAX96716) or power-up. */
typedef enum {
  SOC_I2C_LINK_LOCKS = 0,       /* locked from the polls-th read on (0: at once) */
  SOC_I2C_LINK_NO_SERIALIZER,   /* nothing at the far end: never locks */
  SOC_I2C_LINK_NEVER_LOCKS,     /* a serializer that never locks */
  SOC_I2C_LINK_LOSES_LOCK,      /* locked for its first polls reads since power-up, then never */
} SocI2cLinkScenario;

typedef struct {
  SocI2cLinkScenario scenario;
  uint32_t polls;
} SocI2cLinkConfig;

/* Register 0x0000 holds the 8-bit form of the address; a write moves the device. */
typedef struct {
  SocI2cDesVariant variant;
  SocI2cLinkConfig link[2];
} SocI2cDeserializerConfig;

/* A serializer: powers up at 0x62 (register 0x0000 = 0xc4; a write moves it) and translates
 * the alias in I2C_2 (0x0042) to the address in I2C_3 (0x0043), both in 8-bit form. */
#define SOC_I2C_SERIALIZER_ADDR 0x62u

/* The registers of any device whose kind has a register map, by device number. */
int soc_i2c_device_peek(int device, uint32_t reg, uint8_t *data, uint32_t count);
int soc_i2c_device_poke(int device, uint32_t reg, const uint8_t *data, uint32_t count);
/* The address the device answers at now, or a negative errno. */
int soc_i2c_device_address(int device);

/* An FMC board on the buses: the board kind, a scenario per link (pipe order: link A of
 * deserializer d is 2d, link B 2d + 1) and the 7-bit address of the device behind each
 * serializer (a register map with 2-byte addresses; 0 for none). */
typedef enum { SOC_I2C_BOARD_MAX9296 = 0, SOC_I2C_BOARD_MAX96716 = 1 } SocI2cBoardKind;
typedef struct {
  SocI2cBoardKind kind;
  SocI2cLinkConfig link[12];
  uint8_t sensor_addr;
  uint32_t sensor_model; /* 0: a plain register map; else SOC_I2C_SENSOR_... + 1 */
} SocI2cBoardConfig;
/* Device numbers of what the builder attached (-1 for none). */
typedef struct {
  int potentiometer, ldac, expander;
  int deserializer[6];
  int serializer[12];
  int sensor[12];
  int ir_light[12];
} SocI2cBoard;
/* Attaches a whole board: its three devices on PS bus 0, six deserializers (on PS bus 0 for
 * the MAX9296 board, two on each AXI bus for the MAX96716 board) on the expander's lines, a
 * serializer behind each link that has one and the device behind it. 0 or a negative errno. */
int soc_i2c_board_build(const SocI2cBoardConfig *config, SocI2cBoard *board);

/* An image sensor: a register map with 2-byte addresses that powers up with its identification
 * and state registers set, and a frame step that moves its frame counter while its streaming
 * bit is set. Exposure and gain registers take effect with the mode's delay: with n the next
 * frame the sensor makes, a value written now applies from frame n + d; every other register
 * reads back what was written at once. The exposure each frame was made with is published,
 * decoded into seconds and gain factors. The OX05B1S holds exposure writes made between a
 * group's open and close (0x3208 = 0x0g ... 0x1g) and applies them whole; once its A/B
 * sequence is launched (0x3208 = 0xa0) its frames alternate group 0 (IR) and group 1 (RGB). */
typedef enum {
  SOC_I2C_SENSOR_IMX623 = 0,
  SOC_I2C_SENSOR_IMX728,
  SOC_I2C_SENSOR_OX03F10,
  SOC_I2C_SENSOR_OX05B1S,
  SOC_I2C_SENSOR_OX08B40,
  SOC_I2C_SENSOR_MODELS
} SocI2cSensorModel;
/* 7-bit address of the OX05B1S link's infrared-light device (1-byte registers), which the board
 * builder attaches behind each serializer of an OX05B1S board. */
#define SOC_I2C_IR_LIGHT_ADDR 0x4au
typedef struct {
  SocI2cSensorModel model;
} SocI2cSensorConfig;
typedef struct {
  uint32_t frame;     /* number of the frame (0 for the first one made) */
  uint32_t streaming; /* the frame went out: the counter moved */
  float int_time_s[4];
  float again[4];
  float dgain[4];
  int32_t ab_group; /* the A/B group the frame was made with (0 IR, 1 RGB); -1 outside A/B */
} SocI2cSensorExposure;
/* Makes the sensor's next frame: 0, or -EINVAL for a device that is not a sensor, -ENOENT. */
int soc_i2c_sensor_frame(int device);
/* The exposure of the last frame made (all 0 before the first). */
int soc_i2c_sensor_exposure(int device, SocI2cSensorExposure *exposure);

/* The transfer log: one entry per frame (address phase to repeated start or stop), in order,
 * from every process. For devices with a register map the register is where the data went or
 * came from and the data leaves the register-address bytes out. */
typedef struct {
  uint8_t core;  /* processor of the process (affinity 1 x 2 + affinity 0), e.g. 6..9 */
  uint8_t bus;
  uint8_t addr;  /* 7-bit address as sent */
  uint8_t read;
  uint16_t reg;
  uint8_t length;    /* data bytes */
  uint8_t reg_bytes; /* register-address bytes that preceded them */
  uint8_t data[8];   /* the first data bytes */
  uint32_t byte_ns;  /* bus time of a byte at the PS controller's clock then; 0 on the AXI buses */
} SocI2cLogEntry;
#define SOC_I2C_LOG_ENTRIES 16384u
/* Copies up to max entries from position first on; answers the number logged since the
 * last clear (entries past SOC_I2C_LOG_ENTRIES are counted, not kept). */
uint32_t soc_i2c_log_read(SocI2cLogEntry *entries, uint32_t first, uint32_t max);
void soc_i2c_log_clear(void);
/* Starts that more than one device answered (their reads give the wired AND). */
uint32_t soc_i2c_collisions(void);

/* Attaches a device of the kind at a 7-bit address of the bus. 0; -EINVAL for a bad bus,
 * address, kind or configuration; -EEXIST when the address is taken; -ENOSPC without a free
 * slot; -ENODEV without SoC memory. */
int soc_i2c_attach(unsigned bus, uint8_t addr, unsigned kind, const void *config);
int soc_i2c_detach(unsigned bus, uint8_t addr);
/* Removes every device and resets every controller (a new run, for tests). */
void soc_i2c_reset(void);

/* One whole transfer on a bus as a controller would drive it, but run here at once: the start
 * at the 7-bit address, count bytes written from data (read 0) or read into it, the stop. The
 * devices see and answer it as any other, and it is logged. SOC_I2C_ACK when the start and
 * every byte written were acknowledged; else the first other answer, and the stop follows.
 * For test benches that set devices up through their own registers faster than the
 * controller models run; SOC_I2C_NACK for a bad bus or address, or without SoC memory. */
SocI2cAnswer soc_i2c_transfer(unsigned bus, uint8_t addr, int read, uint8_t *data, uint32_t count);

/* A register-map device: 256 or 65536 byte registers, addressed by 1 or 2 bytes (high byte
 * first) at the start of a write; bytes that follow go to consecutive registers, reads
 * continue from the register pointer, which wraps at the end of the map. */
typedef struct {
  uint8_t addr_bytes; /* 1 or 2 */
} SocI2cRegmapConfig;
int soc_i2c_regmap_attach(unsigned bus, uint8_t addr, uint8_t addr_bytes);
/* The device's registers from the host side: 0, or -ENOENT / -EINVAL (not a register map,
 * or past its end). */
int soc_i2c_regmap_peek(unsigned bus, uint8_t addr, uint32_t reg, uint8_t *data, uint32_t count);
int soc_i2c_regmap_poke(unsigned bus, uint8_t addr, uint32_t reg, const uint8_t *data, uint32_t count);

/* Fault injection on one device. */
typedef enum {
  SOC_I2C_FAULT_NONE = 0,
  SOC_I2C_FAULT_NACK_ADDRESS, /* the address is not acknowledged (after arg address phases) */
  SOC_I2C_FAULT_NACK_DATA,    /* written byte number arg of a transfer (0 = the first) */
  SOC_I2C_FAULT_ARB_LOST,     /* arbitration is lost on the address */
  SOC_I2C_FAULT_HOLD          /* the bus is held once the address is sent (after arg address phases) */
} SocI2cFault;
/* Sets the device's fault for its next `times` transfers (0: until changed). 0 or -ENOENT. */
int soc_i2c_fault(unsigned bus, uint8_t addr, SocI2cFault fault, uint32_t arg, uint32_t times);

/* The n-th transfer from now on any bus (1: the next) is not acknowledged, whatever device
 * it addresses; 0 cancels. For walking a fault through every step of a sequence. */
void soc_i2c_fault_transfer(uint32_t n);

/* What the bus saw of one device. */
typedef struct {
  uint32_t starts;  /* starts and repeated starts addressed to it */
  uint32_t stops;
  uint32_t bytes_written;
  uint32_t bytes_read;
  uint32_t frame_read;   /* the last frame's direction */
  uint32_t frame_length; /* bytes of the last frame (written or read) */
  uint8_t frame[SOC_I2C_FRAME_BYTES];
} SocI2cDeviceView;
int soc_i2c_device_view(unsigned bus, uint8_t addr, SocI2cDeviceView *view);

/* What a test may want to know of a controller. */
typedef struct {
  uint32_t transfers;    /* address phases started */
  uint32_t holds;        /* times a PS transfer waited with the bus held for more bytes */
  uint32_t busy;         /* the bus is claimed now */
  uint32_t start_control; /* control register when the last transfer started */
  uint32_t start_level;   /* AXI: receive FIFO level when the last transfer started */
  uint64_t byte_ns;       /* PS: bus time of one byte at the current divisors */
} SocI2cControllerView;
int soc_i2c_controller_view(unsigned bus, SocI2cControllerView *view);

/* Claims the controllers' register windows in this process; the AXI controllers' interrupt
 * lines follow their state. 0, -ENODEV without SoC memory, or a bus error. */
int soc_i2c_attach_controllers(void);
void soc_i2c_detach_controllers(void);

#ifdef __cplusplus
}
#endif

#endif
