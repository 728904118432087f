"""check_save_identity.py - judges the header variables that say which save a DXF file is.

check_save_identity.py <file> ...: each file must read with ezdxf and give $ACADMAINTVER as
ezdxf has it for the file's version, $LASTSAVEDBY the login name of the user this runs as,
$TDUPDATE and $TDUUPDATE the julian dates of now (local and universal time, within two
minutes) and $VERSIONGUID an identifier in the braced form, each file's its own. Prints one
line per fault and exits 1 when there is any."""
import os
import pwd
import re
import sys
from datetime import datetime, timezone

import ezdxf
from ezdxf.lldxf.const import acad_maint_ver
from ezdxf.tools.juliandate import juliandate

GUID = re.compile(r"\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}")
SECONDS_PER_DAY = 86400
SLACK_SECONDS = 120


def faults(path, guids):
    found = []
    header = ezdxf.readfile(path).header
    version = header.get("$ACADVER")
    if header.get("$ACADMAINTVER") != acad_maint_ver.get(version):
        found.append(f"$ACADMAINTVER {header.get('$ACADMAINTVER')} for {version}")
    user = pwd.getpwuid(os.geteuid()).pw_name
    if header.get("$LASTSAVEDBY") != user:
        found.append(f"$LASTSAVEDBY {header.get('$LASTSAVEDBY')!r}, not {user!r}")
    now = datetime.now(timezone.utc)
    local = now.astimezone().replace(tzinfo=None)
    for name, moment in (("$TDUPDATE", local), ("$TDUUPDATE", now.replace(tzinfo=None))):
        value = header.get(name)
        if not isinstance(value, float) or \
                abs(value - juliandate(moment)) * SECONDS_PER_DAY > SLACK_SECONDS:
            found.append(f"{name} {value}, not about {juliandate(moment)}")
    guid = header.get("$VERSIONGUID")
    if not isinstance(guid, str) or not GUID.fullmatch(guid):
        found.append(f"$VERSIONGUID {guid!r}")
    elif guid in guids:
        found.append(f"$VERSIONGUID {guid} of another save too")
    guids.add(guid)
    return [f"{path}: {fault}" for fault in found]


def main(paths):
    guids = set()
    problems = [fault for path in paths for fault in faults(path, guids)]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
