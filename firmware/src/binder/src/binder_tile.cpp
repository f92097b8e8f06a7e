// The tile-mode binder: one logical ISP made of several tiles. Registers are written to every
// tile and read from the tile of the open id; private commands go through one routing table
// to the handlers that split them per tile, and every other command to each tile unchanged.
#include <string.h>

#include "binder_hal_api.h"
#include "oslayer.h"
#include "tile_mode.h"
#include "trace.h"

CREATE_TRACER(BINDER_TILE_INFO, "BINDER-TILE: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(BINDER_TILE_ERROR, "BINDER-TILE: ", TRACE_LEVEL_ERROR, 1);

namespace tile {

RESULT nullPointer(Tracer *t) {
  trace(0, t, "Null pointer\n");
  return RET_NULL_POINTER;
}

namespace {

// Points a device structure's register path at a tile for the command that follows; commands
// and interrupt-time reads run in different threads.
void routeTo(LumicIspDev_t *dev, VirtualHalContext_t *v) {
  std::atomic_ref<VirtualHalContext_t *>(dev->hVirtualHal).store(v, std::memory_order_relaxed);
}

}  // namespace

RESULT internalIoctl(Ctx *c, uint32_t t, uint32_t cmd, void *arg) {
  if (!c) return nullPointer(BINDER_TILE_ERROR);
  if (t >= kMaxTiles || t >= c->ispCount) {
    trace(0, BINDER_TILE_ERROR, "input wrong isp id\n");
    return RET_INVALID_PARM;
  }
  routeTo(c->icDev[t], c->virtualHal[t]);
  return c->lowerCmd(c->icDev[t], cmd, arg);
}

RESULT tracedIoctl(Ctx *c, uint32_t t, uint32_t cmd, void *arg, Tracer *tr, const char *who) {
  const RESULT rc = internalIoctl(c, t, cmd, arg);
  if (rc != RET_SUCCESS) trace(0, tr, "%s: BinderTileModeInternalIoctl failed!\n", who);
  return rc;
}

}  // namespace tile

namespace {

using tile::Ctx;

Ctx *self(void *priv) { return static_cast<Ctx *>(priv); }

// What each private command is to the tiles.
enum class Kind : uint8_t {
  Split,      // per-tile settings from the one set
  Merge,      // the tiles' results gathered into one
  PerIsp,     // the same setting derived for each tile
  Unchanged,  // to every active tile as it stands, through its own copy
};

struct Route {
  uint16_t cmd;
  tile::Handler handler;
  Kind kind;
};

// The routing of the commands whose settings depend on where a tile lies; any other command
// runs on every tile through the driver's own structure.
constexpr Route kRoutes[] = {
    {0x0003, tile::IspCfgInput, Kind::Split},      {0x0008, tile::ActiveUnchanged, Kind::Unchanged},
    {0x0400, tile::CfgAfm, Kind::Split},           {0x0401, tile::GetAfmStatistics, Kind::Merge},
    {0x0a00, tile::DgSetConfig, Kind::PerIsp},     {0x0a01, tile::DgEnable, Kind::PerIsp},
    {0x0e00, tile::CfgExpV2, Kind::Split},         {0x0e02, tile::SetExpV2Ratio, Kind::PerIsp},
    {0x0e03, tile::GetExpV2Statistic, Kind::Merge}, {0x1103, tile::RgbGc, Kind::PerIsp},
    {0x1104, tile::RgbGc, Kind::PerIsp},           {0x1105, tile::RgbGc, Kind::PerIsp},
    {0x1502, tile::LscSet, Kind::Split},           {0x1503, tile::LscSet, Kind::Split},
    {0x1700, tile::MiSetBuffer, Kind::Split},      {0x1708, tile::MiCfg, Kind::Split},
    {0x170a, tile::MiPathEnable, Kind::Unchanged}, {0x1d02, tile::CfgAwb, Kind::Split},
    {0x1f09, tile::Wdrv5Enable, Kind::PerIsp},     {0x2600, tile::HistSet, Kind::Split},
    {0x2601, tile::HistGet, Kind::Merge},          {0x2800, tile::Hist64Set, Kind::Split},
    {0x2801, tile::Hist64Get, Kind::Merge},        {0x2901, tile::CfgDpccBpt, Kind::Split},
    {0x2a05, tile::DmscCac, Kind::PerIsp},         {0x2f00, tile::Crop, Kind::Split},
    {0x3000, tile::StaSet, Kind::PerIsp},          {0x3401, tile::MiCfgDma, Kind::Split},
    {0x3402, tile::MiStartDma, Kind::Unchanged},
};

const Route *routeOf(uint16_t cmd) {
  for (const Route &r : kRoutes)
    if (r.cmd == cmd) return &r;
  return nullptr;
}

// Grid of each joint mode; anything else is 2 x 1.
tile::Geometry gridOf(uint32_t jointMode) {
  if (jointMode == 2) return {4, 3, 12};
  if (jointMode != 1) trace(0, BINDER_TILE_ERROR, "wrong joint mode %d ,use 2x1 joint way\n", jointMode);
  return {2, 1, 2};
}

bool openConfig(const BinderTileConfig_t *tile, const BinderWorkModeConfig_t *mode, VirtualHalOpenConfig_t *out) {
  *out = {};
  if (mode->virtualType > VIRTUAL_HAL_TYPE_MCM) {
    trace(0, BINDER_TILE_ERROR, "not supported work mode%d\n", mode->virtualType);
    return false;
  }
  if (mode->virtualType == VIRTUAL_HAL_TYPE_MCM) {
    if (mode->priority < 1 || mode->priority > 16) {
      trace(0, BINDER_TILE_ERROR, "%s unsupported priority mode %d\n", "getWorkModePriority", mode->priority);
      return false;
    }
    if (mode->mcmOption > 1) {
      trace(0, BINDER_TILE_ERROR, "%s invalid mcm opt %d\n", "getMcmModeCfg", mode->mcmOption);
      return false;
    }
    out->priority = mode->priority;
    out->mcmOption = mode->mcmOption;
    out->cascade = tile->cascade;
  }
  out->mmbHandle = tile->mmbHandle;
  return true;
}

void closeTiles(VirtualHalContext_t *const *v, uint32_t count) {
  for (uint32_t t = 0; t < count; t++)
    if (VirtualHalClose(v[t]) != RET_SUCCESS) trace(0, BINDER_TILE_ERROR, "Failed to close isp %d hal\n", t);
}

void freeContext(Ctx *c) {
  for (LumicIspDev_t *d : c->icDev)
    if (d) osFree(d);
  if (c->irqTable) osFree(c->irqTable);
  osFree(c);
}

void *BinderTileModeOpen(uint8_t ispId, BinderTileConfig_t *tileCfg, BinderWorkModeConfig_t *mode) {
  if (!tileCfg || !mode || ispId >= tile::kMaxTiles) {
    trace(0, BINDER_TILE_ERROR, "Invalid input parameters\n");
    return nullptr;
  }
  VirtualHalOpenConfig_t config;
  if (!openConfig(tileCfg, mode, &config)) return nullptr;
  const tile::Geometry grid = gridOf(tileCfg->jointMode);
  // Reads and the handle queries go through the tile of the open id: it must exist.
  if (ispId >= grid.count) {
    trace(0, BINDER_TILE_ERROR, "Invalid input parameters\n");
    return nullptr;
  }
  VirtualHalContext_t *v[tile::kMaxTiles] = {};
  const bool shared = grid.count > 2 || mode->virtualType == VIRTUAL_HAL_TYPE_MCM;
  for (uint32_t t = 0; t < grid.count; t++) {
    v[t] = VirtualHalOpen(shared ? ispId : static_cast<uint8_t>(t), mode->virtualType, &config);
    if (!v[t]) {
      trace(0, BINDER_TILE_ERROR, "Failed to open isp %d hal\n", t);
      closeTiles(v, t);
      trace(0, BINDER_TILE_ERROR, "call InitVirtualHalHandle failed!\n");
      return nullptr;
    }
  }
  auto *c = static_cast<Ctx *>(osMalloc(sizeof(Ctx)));
  bool ok = c != nullptr;
  if (!ok) trace(0, BINDER_TILE_ERROR, "Failed to malloc memory for binder tile mode context\n");
  if (ok) {
    memset(c, 0, sizeof *c);
    c->mmbHandle = tileCfg->mmbHandle;
    c->ispCount = grid.count;
    c->grid = grid;
    c->lowerCmd = isp_drv_priv_cmd;
    memcpy(c->virtualHal, v, sizeof v);
    const uint32_t entries = grid.count * tile::kSources;
    c->irqTable = static_cast<tile::IrqEntry *>(osMalloc(entries * sizeof(tile::IrqEntry)));
    ok = c->irqTable != nullptr;
    if (!ok) trace(0, BINDER_TILE_ERROR, "Failed to malloc memory for irq context\n");
  }
  if (ok) {
    memset(c->irqTable, 0, grid.count * tile::kSources * sizeof(tile::IrqEntry));
    for (uint32_t i = 0; i < grid.count * tile::kSources; i++) {
      c->irqTable[i].owner = c;
      c->irqTable[i].tileIndex = static_cast<uint8_t>(i / tile::kSources);
    }
    c->ispId = ispId;
    c->binderType = tileCfg->binderType;
    c->overlap = tile::kOverlap;
    for (uint32_t t = 0; t < grid.count && ok; t++) {
      c->icDev[t] = static_cast<LumicIspDev_t *>(osMalloc(sizeof(LumicIspDev_t)));
      if (!c->icDev[t]) {
        trace(0, BINDER_TILE_ERROR, "Failed to malloc memory for ic dev %d\n", t);
        ok = false;
        break;
      }
      memset(c->icDev[t], 0, sizeof(LumicIspDev_t));
      c->icDev[t]->devIndex = static_cast<uint8_t>(t);
      c->icDev[t]->hVirtualHal = v[t];
      c->requiredMask |= 1u << t;
      c->tileActive[t] = 1;
    }
  }
  if (!ok) {
    if (c) freeContext(c);
    closeTiles(v, grid.count);
    return nullptr;
  }
  return c;
}

RESULT BinderTileModeClose(void *priv) {
  Ctx *c = self(priv);
  if (!c) {
    trace(0, BINDER_TILE_ERROR, "Null pointer\n");
    return RET_WRONG_HANDLE;
  }
  for (uint32_t t = 0; t < c->ispCount; t++) {
    if (c->virtualHal[t]) {
      if (const RESULT rc = VirtualHalClose(c->virtualHal[t]); rc != RET_SUCCESS) {
        trace(0, BINDER_TILE_ERROR, "Failed to close isp %d hal\n", t);
        return rc;
      }
      c->virtualHal[t] = nullptr;
    }
    osFree(c->icDev[t]);
    c->icDev[t] = nullptr;
  }
  freeContext(c);
  return RET_SUCCESS;
}

void BinderTileModeWriteRegister(void *priv, uint32_t offset, uint32_t value) {
  Ctx *c = self(priv);
  if (!c) {
    trace(0, BINDER_TILE_ERROR, "Wrong handle\n");
    return;
  }
  for (uint32_t t = 0; t < c->ispCount; t++)
    if (VirtualHalWriteReg(c->virtualHal[t], offset, value) != RET_SUCCESS) {
      trace(0, BINDER_TILE_ERROR, "%s: Failed to write register \n", "BinderTileModeWriteRegister");
      return;
    }
}

uint32_t BinderTileModeReadRegister(void *priv, uint32_t offset) {
  Ctx *c = self(priv);
  if (!c) {
    trace(0, BINDER_TILE_ERROR, "Wrong handle\n");
    return 0;
  }
  return VirtualHalReadReg(c->virtualHal[c->ispId], offset);
}

// The tile of an id operation must exist: no access through a tile that is not there.
bool tileOk(const Ctx *c, uint8_t t) {
  if (t < c->ispCount) return true;
  trace(0, BINDER_TILE_ERROR, "input wrong isp id\n");
  return false;
}

void BinderTileModeWriteIdRegister(void *priv, uint8_t t, uint32_t offset, uint32_t value) {
  Ctx *c = self(priv);
  if (!c) {
    trace(0, BINDER_TILE_ERROR, "Wrong handle\n");
    return;
  }
  if (tileOk(c, t) && VirtualHalWriteReg(c->virtualHal[t], offset, value) != RET_SUCCESS)
    trace(0, BINDER_TILE_ERROR, "%s: Failed to write register \n", "BinderTileModeWriteIdRegister");
}

uint32_t BinderTileModeReadIdRegister(void *priv, uint8_t t, uint32_t offset) {
  Ctx *c = self(priv);
  if (!c) {
    trace(0, BINDER_TILE_ERROR, "Wrong handle\n");
    return 0;
  }
  return tileOk(c, t) ? VirtualHalReadReg(c->virtualHal[t], offset) : 0;
}

RESULT BinderTileModeReadIdTbl(void *priv, uint8_t t, uint32_t offset, uint32_t *values, uint32_t count) {
  Ctx *c = self(priv);
  if (!c || (!values && count)) return tile::nullPointer(BINDER_TILE_ERROR);
  if (!tileOk(c, t)) return RET_INVALID_PARM;
  for (uint32_t i = 0; i < count; i++) values[i] = VirtualHalReadTbl(c->virtualHal[t], offset);
  return RET_SUCCESS;
}

RESULT BinderTileModeIoctl(void *priv, uint16_t cmd, void *arg) {
  Ctx *c = self(priv);
  if (!c) return tile::nullPointer(BINDER_TILE_ERROR);
  if (const Route *r = routeOf(cmd)) return r->handler(c, cmd, arg);
  // Unchanged on every tile, the driver's own structure pointed at each tile in turn.
  for (uint32_t t = 0; t < c->ispCount; t++) {
    if (c->driverIcDev) tile::routeTo(c->driverIcDev, c->virtualHal[t]);
    if (const RESULT rc = c->lowerCmd(c->driverIcDev, cmd, arg); rc != RET_SUCCESS) return rc;
  }
  return RET_SUCCESS;
}

RESULT BinderTileModeConnectIrq(void *priv, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b, HalIsrFunc_t isr,
                                void *userContext) {
  return tile::ConnectIrq(self(priv), irqCtx, a, b, isr, userContext);
}
RESULT BinderTileModeDisconnectIrq(void *priv, HalIrqCtx_t *irqCtx) {
  return tile::DisconnectIrq(self(priv), irqCtx);
}
RESULT BinderTileModeEventGenerator(void *priv, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b) {
  return tile::EventGenerator(self(priv), irqCtx, a, b);
}

HalIspContext_t *BinderTileModeGetHalHandler(void *priv) {
  Ctx *c = self(priv);
  if (!c) {
    tile::nullPointer(BINDER_TILE_ERROR);
    return nullptr;
  }
  return VirtualHalGetHalHandler(c->virtualHal[c->ispId]);
}

VirtualHalContext_t *BinderTileModeGetVirtualHalHandler(void *priv) {
  Ctx *c = self(priv);
  if (!c) {
    tile::nullPointer(BINDER_TILE_ERROR);
    return nullptr;
  }
  return c->virtualHal[c->ispId];
}

RESULT BinderTileModeAddRef(void *priv) {
  Ctx *c = self(priv);
  if (!c) return tile::nullPointer(BINDER_TILE_ERROR);
  for (uint32_t t = 0; t < c->ispCount; t++)
    if (const RESULT rc = VirtualHalAddRef(c->virtualHal[t]); rc != RET_SUCCESS) {
      trace(0, BINDER_TILE_ERROR, "%s: Failed to call VirtualHalAddRef\n", "BinderTileModeAddRef");
      return rc;
    }
  return RET_SUCCESS;
}

RESULT BinderTileModeDelRef(void *priv) {
  Ctx *c = self(priv);
  if (!c) return tile::nullPointer(BINDER_TILE_ERROR);
  RESULT rc = RET_SUCCESS;
  for (uint32_t t = 0; t < c->ispCount; t++) rc = VirtualHalDelRef(c->virtualHal[t]);
  return rc;
}

RESULT BinderTileModeGetIspCnt(void *priv, uint8_t *count) {
  Ctx *c = self(priv);
  if (!c || !count) return tile::nullPointer(BINDER_TILE_ERROR);
  *count = static_cast<uint8_t>(c->ispCount);
  return RET_SUCCESS;
}

RESULT BinderTileModeGetRefBufSize(void *priv, uint32_t *size) {
  Ctx *c = self(priv);
  if (!c || !size) return tile::nullPointer(BINDER_TILE_ERROR);
  uint32_t sum = 0;
  for (uint32_t t = 0; t < c->ispCount; t++) sum += c->refBufSize[t];
  *size = sum;
  return RET_SUCCESS;
}

RESULT BinderTileModeSetIcdev(void *priv, LumicIspDev_t *icDev) {
  Ctx *c = self(priv);
  if (!c || !icDev) return tile::nullPointer(BINDER_TILE_ERROR);
  c->driverIcDev = icDev;
  for (uint32_t t = 0; t < c->ispCount; t++) {
    memcpy(c->icDev[t], icDev, sizeof(LumicIspDev_t));
    c->icDev[t]->devIndex = static_cast<uint8_t>(t);
    c->icDev[t]->hVirtualHal = c->virtualHal[t];
  }
  return RET_SUCCESS;
}

constexpr BinderHalApiOps_t tileModeHalApiOps = {
    BinderTileModeOpen,
    BinderTileModeClose,
    BinderTileModeWriteRegister,
    BinderTileModeReadRegister,
    BinderTileModeWriteIdRegister,
    BinderTileModeReadIdRegister,
    BinderTileModeReadIdTbl,
    BinderTileModeIoctl,
    BinderTileModeConnectIrq,
    BinderTileModeDisconnectIrq,
    nullptr,
    nullptr,
    BinderTileModeGetHalHandler,
    BinderTileModeGetVirtualHalHandler,
    BinderTileModeAddRef,
    BinderTileModeDelRef,
    BinderTileModeEventGenerator,
    BinderTileModeGetIspCnt,
    BinderTileModeGetRefBufSize,
    BinderTileModeSetIcdev,
};

}  // namespace

extern "C" const BinderHalApiOps_t *BinderTileModeGetOps(void) { return &tileModeHalApiOps; }
