/* libtunebank: the tuning database. */
#ifndef T_DATABASE_H
#define T_DATABASE_H

#include "t_database_2dnr.h"
#include "t_database_access.h"
#include "t_database_auto.h"
#include "t_database_bls.h"
#include "t_database_calibration.h"
#include "t_database_ccm.h"
#include "t_database_common.h"
#include "t_database_core.h"
#include "t_database_cproc.h"
#include "t_database_dmsc.h"
#include "t_database_dpcc.h"
#include "t_database_ee.h"
#include "t_database_gc.h"
#include "t_database_gtm.h"
#include "t_database_htg.h"
#include "t_database_initialization.h"
#include "t_database_lsc.h"
#include "t_database_meta.h"
#include "t_database_misc.h"
#include "t_database_path.h"
#include "t_database_rgbir.h"
#include "t_database_sensor.h"
#include "t_database_setting.h"
#include "t_database_simulator.h"
#include "t_database_text.h"
#include "t_database_transmit.h"
#include "t_database_tuning.h"
#include "t_database_wdr.h"

#endif
