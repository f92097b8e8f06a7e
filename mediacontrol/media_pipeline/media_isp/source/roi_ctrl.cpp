// The region-of-interest controls AE and AWB share, on the row's record.
#include <cstring>

#include "ctrl_map.h"

namespace media_isp {
namespace {

constexpr uint32_t kWindows = 25;
constexpr uint32_t kWeightBytes = kWindows * sizeof(float);
constexpr uint32_t kWindowBytes = kWindows * 8;

enum class Part { Count, Weights, Windows };

int Serve(const Block &block, const Row &row, MediaIspPort_s *port, MediaCtrlAttr_s *attr, bool set, Part part)
{
    CamDeviceRoi_t roi{};
    int ret = row.record->get(port->CamDeviceHandle, &roi);
    if (ret != 0) {
        return Failed(block, "get", row.record->getWord, "", ret);
    }
    if (!set) {
        // The device keeps at most 25 windows; a larger count reads no further.
        const uint32_t used = roi.roiNum < kWindows ? roi.roiNum : kWindows;
        switch (part) {
        case Part::Count: {
            if (attr->DataSize < 4) {
                return KVO_ERR_NOMEM;
            }
            const uint32_t n = roi.roiNum;
            std::memcpy(attr->CtrlData, &n, sizeof n);
            return 0;
        }
        case Part::Weights: {
            if (attr->DataSize < kWeightBytes) {
                return KVO_ERR_NOMEM;
            }
            float w[kWindows] = {};
            for (uint32_t i = 0; i < used; ++i) {
                w[i] = roi.roiWindow[i].weight;
            }
            std::memcpy(attr->CtrlData, w, sizeof w);
            return 0;
        }
        case Part::Windows:
            if (attr->DataSize < kWindowBytes) {
                return KVO_ERR_NOMEM;
            }
            for (uint32_t i = 0; i < kWindows; ++i) {
                std::memcpy(attr->CtrlData + 8 * i, &roi.roiWindow[i].window, 8);
            }
            return 0;
        }
    }
    roi.roiNum = kWindows;
    switch (part) {
    case Part::Count: {
        if (attr->DataSize > 4) {
            return KVO_ERR_NOMEM;
        }
        uint32_t n = 0;
        std::memcpy(&n, attr->CtrlData, attr->DataSize);
        roi.roiNum = static_cast<uint8_t>(n);
        break;
    }
    case Part::Weights: {
        if (attr->DataSize > kWeightBytes) {
            return KVO_ERR_NOMEM;
        }
        float w[kWindows] = {};
        std::memcpy(w, attr->CtrlData, attr->DataSize);
        for (uint32_t i = 0; i < kWindows; ++i) {
            roi.roiWindow[i].weight = w[i];
        }
        break;
    }
    case Part::Windows:
        // All 25 windows are taken from the control: a shorter event does not carry them.
        if (attr->DataSize < kWindowBytes) {
            return KVO_ERR_NOMEM;
        }
        for (uint32_t i = 0; i < kWindows; ++i) {
            CamDeviceRoiWindow_t &win = roi.roiWindow[i];
            std::memcpy(&win.window, attr->CtrlData + 8 * i, 8);
            if (win.window.width == 0 || win.window.height == 0) {
                win.weight = 0.0f;
            }
        }
        break;
    }
    ret = row.record->set(port->CamDeviceHandle, &roi);
    return ret != 0 ? Failed(block, "set", row.record->setWord, "", ret) : 0;
}

}  // namespace

int RoiCount(const Block &b, const Row &r, MediaIspPort_s *p, MediaCtrlAttr_s *a, bool set)
{
    return Serve(b, r, p, a, set, Part::Count);
}

int RoiWeights(const Block &b, const Row &r, MediaIspPort_s *p, MediaCtrlAttr_s *a, bool set)
{
    return Serve(b, r, p, a, set, Part::Weights);
}

int RoiWindows(const Block &b, const Row &r, MediaIspPort_s *p, MediaCtrlAttr_s *a, bool set)
{
    return Serve(b, r, p, a, set, Part::Windows);
}

}  // namespace media_isp
