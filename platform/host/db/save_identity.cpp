/* save_identity.cpp - the header variables that say which save a file is: dates, identifier,
 * user and maintenance version. */
#include "save_identity.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "os_text.h"

namespace ovdb {

namespace {

const double kSecondsPerDay = 86400.0;
// DXF's julian date of 1970-01-01 00:00: the day's julian day number, the time since
// midnight its fraction (half a day above the astronomers' date, which counts from noon).
const double kJulianDateOf1970 = 2440588.0;
// Room for getpwuid_r's strings when the system suggests no size.
const size_t kPasswordBufferSize = 4096;
// "{8-4-4-4-12}" hex digits and the terminator.
const size_t kGuidTextSize = 39;

/* The login name of the user the process runs as, or empty. */
std::string loginName() {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? (size_t)suggested : kPasswordBufferSize);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr)
        return found->pw_name;
    return std::string();
}

/* A new random identifier in the braced form, as a version 4 (random) UUID. */
std::string newGuid() {
    std::random_device source;
    std::uniform_int_distribution<unsigned> byteOf(0, 0xFF);
    unsigned char bytes[16];
    for (unsigned char& byte : bytes)
        byte = (unsigned char)byteOf(source);
    const unsigned char kVersionMask = 0x0F, kVersion4 = 0x40, kVariantMask = 0x3F, kVariant = 0x80;
    bytes[6] = (unsigned char)((bytes[6] & kVersionMask) | kVersion4);
    bytes[8] = (unsigned char)((bytes[8] & kVariantMask) | kVariant);
    char text[kGuidTextSize];
    std::snprintf(
        text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
        bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
        bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

/* The offset of local time from universal time at the moment, in seconds. */
long localOffset(std::time_t moment) {
    std::tm local{};
    return localtime_r(&moment, &local) != nullptr ? local.tm_gmtoff : 0;
}

/* A chain of one text group (null when memory ran out). */
Chain textItem(int code, const std::string& text) {
    return Chain(acutBuildList(code, ov::os::fromDisk(text).c_str(), 0));
}

/* The julian date DXF gives a time given as seconds since 1970-01-01 00:00. */
double julianDate(double secondsSince1970) {
    return kJulianDateOf1970 + secondsSince1970 / kSecondsPerDay;
}

} // namespace

std::vector<SaveVariable> saveIdentity(int maintenanceVersion) {
    const int kIntegerCode = 70, kTextCode = 1, kRealCode = 40, kGuidCode = 2;
    const auto now = std::chrono::system_clock::now();
    const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    const long offset = localOffset(std::chrono::system_clock::to_time_t(now));
    std::vector<SaveVariable> variables;
    variables.push_back(
        {_T("$ACADMAINTVER"), Chain(acutBuildList(kIntegerCode, maintenanceVersion, 0))});
    variables.push_back({_T("$LASTSAVEDBY"), textItem(kTextCode, loginName())});
    variables.push_back(
        {_T("$TDUPDATE"), Chain(acutBuildList(kRealCode, julianDate(seconds + offset), 0))});
    variables.push_back(
        {_T("$TDUUPDATE"), Chain(acutBuildList(kRealCode, julianDate(seconds), 0))});
    variables.push_back({_T("$VERSIONGUID"), textItem(kGuidCode, newGuid())});
    return variables;
}

} // namespace ovdb
