// Real-time scheduling for an audio thread. A process that may (root, or an
// rtprio limit) sets SCHED_FIFO itself; a desktop user's process asks RTKit,
// the system service that hands out bounded real-time priority, as PipeWire's
// and PulseAudio's own clients do.
#include "audio/AudioBackend.h"

#include <dbus/dbus.h>

#include <sched.h>
#include <sys/resource.h>

namespace sev {

namespace {

bool askRtkit(pid_t tid, int priority)
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection *bus = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
    if (!bus) {
        dbus_error_free(&error);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(bus, false);
    // RTKit only serves processes that limit their real-time CPU time, so a
    // runaway thread cannot freeze the desktop.
    rlimit limit{200000, 200000};
    setrlimit(RLIMIT_RTTIME, &limit);
    bool ok = false;
    if (DBusMessage *m = dbus_message_new_method_call("org.freedesktop.RealtimeKit1", "/org/freedesktop/RealtimeKit1",
                                                      "org.freedesktop.RealtimeKit1", "MakeThreadRealtime")) {
        dbus_uint64_t thread = dbus_uint64_t(tid);
        dbus_uint32_t prio = dbus_uint32_t(priority);
        dbus_message_append_args(m, DBUS_TYPE_UINT64, &thread, DBUS_TYPE_UINT32, &prio, DBUS_TYPE_INVALID);
        if (DBusMessage *reply = dbus_connection_send_with_reply_and_block(bus, m, 1000, &error)) {
            ok = !dbus_set_error_from_message(&error, reply);
            dbus_message_unref(reply);
        }
        dbus_message_unref(m);
    }
    dbus_error_free(&error);
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return ok;
}

} // namespace

bool makeThreadRealtime(pid_t tid, int priority)
{
    sched_param param{};
    param.sched_priority = priority;
    if (sched_setscheduler(tid, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0)
        return true;
    return askRtkit(tid, priority);
}

} // namespace sev
