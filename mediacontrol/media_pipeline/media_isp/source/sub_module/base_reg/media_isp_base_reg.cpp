// Register access: the address control keeps the port's current address, the value control
// reads or writes the register there. Both carry exactly one 32-bit word.
#include <cstring>

#include "cam_device_calls.h"
#include "ctrl_map.h"
#include "media_hal_log.h"
#include "ovra_tesk_uapi.h"

namespace media_isp {
namespace {

const char *Handler(bool set)
{
    return set ? "MediaIspBaseRegSetCtrl" : "MediaIspBaseRegGetCtrl";
}

uint32_t Word(const MediaCtrlAttr_s *attr)
{
    uint32_t v;
    std::memcpy(&v, attr->CtrlData, sizeof v);
    return v;
}

int Address(const Block &block, const Row &, MediaIspPort_s *port, MediaCtrlAttr_s *attr, bool set)
{
    if (attr->DataSize != 4) {
        return KVO_ERR_NOMEM;
    }
    if (set) {
        port->CurIspAddr = Word(attr);
        MEDIA_LOGI(block.tag, "%s set isp address:0x%x ", Handler(set), port->CurIspAddr);
    } else {
        std::memcpy(attr->CtrlData, &port->CurIspAddr, sizeof port->CurIspAddr);
        MEDIA_LOGI(block.tag, "%s get isp address:0x%x ", Handler(set), port->CurIspAddr);
    }
    return 0;
}

int Value(const Block &block, const Row &, MediaIspPort_s *port, MediaCtrlAttr_s *attr, bool set)
{
    if (attr->DataSize != 4) {
        return KVO_ERR_NOMEM;
    }
    if (set) {
        const uint32_t value = Word(attr);
        const int ret = KvoCamDeviceWriteRegister(port->CamDeviceHandle, port->CurIspAddr, value);
        if (ret != 0) {
            return Failed(block, "write", "isp register", "", ret);
        }
        MEDIA_LOGI(block.tag, "%s write isp address:0x%x value:0x%x", Handler(set), port->CurIspAddr, value);
        return 0;
    }
    uint32_t value = 0;
    const int ret = KvoCamDeviceReadRegister(port->CamDeviceHandle, port->CurIspAddr, &value);
    // A failed read answers no word: the request fails as a whole.
    if (ret != 0) {
        return Failed(block, "read", "isp register", "", ret);
    }
    std::memcpy(attr->CtrlData, &value, sizeof value);
    MEDIA_LOGI(block.tag, "%s read isp address:0x%x value:0x%x", Handler(set), port->CurIspAddr, value);
    return 0;
}

constexpr Row kBaseRegRows[] = {
    Row{0x00, "isp_base_reg_addr", Kind::Value, kBoth, 0, 4, 1, Enc::Raw, 0, false, false}.Sized(Rule::Exact).With(
        Address),
    Row{0x01, "isp_base_reg_val", Kind::Value, kBoth, 0, 4, 1, Enc::Raw, 0, false, false}.Sized(Rule::Exact).With(Value),
};

}  // namespace

extern const Block kBaseRegBlock;
const Block kBaseRegBlock = {
    "MEDIA_ISP_BASE_CTRL", "base", nullptr, ISP_CID_BASE_BASE, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, kBaseRegRows,
};

}  // namespace media_isp

MEDIA_ISP_CTRL_ENTRIES(BaseReg, media_isp::kBaseRegBlock)
