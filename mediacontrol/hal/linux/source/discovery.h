// Inside the media-controller discovery: the device node an entity's sysfs link names.
#pragma once

#include <string>

namespace media_hal {

// The node of a character device from its /sys/dev/char link text: "/dev/<last part>", or for
// a DVB device "dvb<a>.<node>" the node "/dev/dvb/adapter<a>/<node>". False for a text the
// rules refuse (no "/", "dvb" not at the start, no "." after it).
bool node_from_link(const std::string &link, std::string *node);

// The sysfs root the links are read below: TALVERN_SYSFS_ROOT, by default "/sys".
std::string sysfs_root();

}  // namespace media_hal
