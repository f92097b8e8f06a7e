/* SPDX-License-Identifier: GPL-2.0 */
/*
 * Camera-device calls the driver makes of the firmware, each one mailbox command built from
 * one row of the call table, the instance table the firmware numbers its slots by, and the
 * conversion of the camera-device layer's result codes into errno values.
 */
#ifndef OVRA_CAMDEV_H
#define OVRA_CAMDEV_H

#include "ovra_tesk.h"

/* Room for ten records in the sensor-list control. */
#define OVRA_SENSOR_LIST_MAX 10

#define OVRA_CAMDEV_PIPES 6
#define OVRA_CAMDEV_SLOTS 16
#define OVRA_CAMDEV_CREATE_CFG_SIZE 88

enum ovra_call_id {
	OVRA_CALL_CREATE, OVRA_CALL_DESTROY, OVRA_CALL_SET_OUT_FORMAT, OVRA_CALL_SET_IN_FORMAT,
	OVRA_CALL_CONNECT_CAMERA, OVRA_CALL_DISCONNECT_CAMERA, OVRA_CALL_START_STREAMING,
	OVRA_CALL_SET_PATH_STREAMING, OVRA_CALL_GET_PATH_STREAMING, OVRA_CALL_ALLOC_RES_MEMORY,
	OVRA_CALL_FREE_RES_MEMORY, OVRA_CALL_INIT_BUF_CHAIN, OVRA_CALL_DEINIT_BUF_CHAIN,
	OVRA_CALL_GET_BUFFER_SIZE, OVRA_CALL_CREATE_BUF_POOL, OVRA_CALL_DESTROY_BUF_POOL,
	OVRA_CALL_SETUP_BUF_MGMT, OVRA_CALL_RELEASE_BUF_MGMT, OVRA_CALL_DEQUE_BUFFER,
	OVRA_CALL_ENQUE_BUFFER, OVRA_CALL_SENSOR_OPEN, OVRA_CALL_SENSOR_DRV_REGISTER,
	OVRA_CALL_SENSOR_DRV_UNREGISTER, OVRA_CALL_SENSOR_CLOSE, OVRA_CALL_SENSOR_MAPPING,
	OVRA_CALL_SENSOR_QUERY, OVRA_CALL_SENSOR_SET_TP, OVRA_CALL_SENSOR_SET_FRAMERATE,
	OVRA_CALL_SENSOR_GET_NUMBER, OVRA_CALL_SENSOR_GET_LIST_INFO,
	OVRA_CALL_SENSOR_GET_CONNECT_PORT_INFO, OVRA_CALL_I2C_INIT, OVRA_CALL_FMC_ID_SELECT,
	OVRA_CALL_IBA_INIT, OVRA_CALL_OBA_INIT, OVRA_CALL_LINUX_COMPAT, OVRA_CALL_UNREGISTER_AELIB,
	OVRA_CALL_AE_DISABLE, OVRA_CALL_UNREGISTER_AWB_LIB, OVRA_CALL_AWB_DISABLE,
	OVRA_CALL_COUNT
};

enum ovra_cookie_rule {
	OVRA_COOKIE_NEXT,	/* the handle's cookie, incremented first */
	OVRA_COOKIE_FIXED,	/* the row's cookie; the handle's is still incremented */
	OVRA_COOKIE_NO_HANDLE,	/* the row's cookie, and no handle: the ISP's first instance */
};

/*
 * One call: its command, whether the answer comes back in the packet (data) or only its
 * result (acked), the payload size (0: the instance word and what the caller gives), the
 * answer's bytes copied back (payload offset and length; length 0: as much as the caller
 * asks for) and the cookie rule. The payload after the instance word is the caller's bytes.
 */
struct ovra_call {
	const char *name;
	u16 cmd_id;
	bool data;
	u16 size;
	u16 out_offset;
	u16 out_len;
	u8 cookie_rule;
	u32 cookie;
};

extern const struct ovra_call ovra_calls[OVRA_CALL_COUNT];

void ovra_cam_dev_table_release(void);

/* The one send routine: 0, a firmware result, or a negative errno; `out` only on success. */
int ovra_call(struct ovra_isp_dev *isp_dev, enum ovra_call_id id, CamDeviceContext_t *ctx,
	      const void *in, u32 in_len, void *out, u32 out_len);

/* The 20-byte sensor driver record of the mapping, its last word the instance id. */
struct ovra_sensor_drv {
	u32 words[5];
};

int kvo_cam_device_create(struct ovra_isp_dev *isp_dev, const CamDeviceCreateConfig *cfg,
			  CamDeviceContext_t **out);
int kvo_cam_device_destroy(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx);
int kvo_cam_device_set_out_format(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				  u32 path, const CamDevicePipeOutFmt_t *fmt);
int kvo_cam_device_set_in_format(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				 u32 path, const CamDevicePipeInFmt_t *fmt);
int kvo_cam_device_connect_camera(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				  u32 module_enable);
int kvo_cam_device_disconnect_camera(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx);
int kvo_cam_device_start_streaming(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				   u32 value);
int kvo_cam_device_set_path_streaming(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				      u8 mask);
int kvo_cam_device_get_path_streaming(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				      u8 *mask);
int kvo_cam_device_alloc_res_memory(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				    u32 type, u32 size, u32 *addr);
int kvo_cam_device_free_res_memory(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				   u32 value);
int kvo_cam_device_de_init_buf_chain(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				     u32 chain);
int kvo_cam_device_get_buffer_size(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				   u32 chain, u32 *size);
int kvo_cam_device_destroy_buf_pool(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				    u32 chain);
int kvo_cam_device_setup_buf_mgmt(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				  u32 chain);
int kvo_cam_device_release_buf_mgmt(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				    u32 chain);
int kvo_cam_device_sensor_open(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx, u32 mode);
int kvo_cam_device_sensor_drv_handle_register(struct ovra_isp_dev *isp_dev,
					      CamDeviceContext_t *ctx,
					      struct ovra_sensor_drv *drv);
int kvo_cam_device_sensor_drv_handle_un_register(struct ovra_isp_dev *isp_dev,
						 CamDeviceContext_t *ctx);
int kvo_cam_device_sensor_close(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx);
int kvo_cam_device_sensor_mapping(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				  const char *name, u32 sensor_id, struct ovra_sensor_drv **drv);
int kvo_cam_device_sensor_query(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				CamDeviceSensorQuery_t *query);
int kvo_cam_device_sensor_set_test_pattern(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
					   const CamDeviceSensorTestPattern_t *tp);
int kvo_cam_device_sensor_set_frame_rate(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
					 u32 rate);
int kvo_cam_device_sensor_get_number(struct ovra_isp_dev *isp_dev, u32 port, u32 *number);
int kvo_cam_device_sensor_get_list_info(struct ovra_isp_dev *isp_dev, u32 port, u32 count,
					CamDeviceSensorListInfo_t *list);
int kvo_cam_device_sensor_get_connect_port_info(struct ovra_isp_dev *isp_dev,
						CamDeviceContext_t *ctx, u32 value, u8 info[24]);
int hal_i2c_init(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx, u8 bus, u32 type);
int isp_send_fmc_id_select_to_rpu(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx,
				  u32 fmc);
int iba_init_send_command(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx);
int oba_init_send_command(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx, u32 path);
int ovra_send_linux_compat(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx);
int kvo_cam_device_un_register_ae_lib(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx);
int kvo_cam_device_ae_disable(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx);
int kvo_cam_device_un_register_awb_lib(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx);
int kvo_cam_device_awb_disable(struct ovra_isp_dev *isp_dev, CamDeviceContext_t *ctx);
int kvo_cam_device_get_hardware_id(const CamDeviceContext_t *ctx, u32 *hw_id);

/* Camera-device results are small positive codes; user space is answered with -errno. */
int ovra_result_errno(int result);

#endif
