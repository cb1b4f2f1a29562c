// Start-up time: from exec of the program to its main window mapped on an
// Xvfb of our own (xcb, no window manager), taken from the X server's own
// MapNotify event on the root window, over several runs
// (sevrinto_startup_bench [runs] [program...]). The program runs
// with SDL's dummy driver so that no sound server takes part. Several
// programs (builds to compare) are started in turn, run by run, so that a
// change in the machine's load falls on all of them alike.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <vector>

using namespace std::chrono;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // Other builds of the program may be timed for comparison.
    QStringList binaries;
    for (int i = 2; i < argc; ++i)
        binaries.append(QString::fromLocal8Bit(argv[i]));
    if (binaries.isEmpty())
        binaries.append(QStringLiteral(SEVRINTO_BINARY));
    const QString display = QStringLiteral(":%1").arg(90 + int(QCoreApplication::applicationPid() % 100));
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    if (!xvfb.waitForStarted(5000)) {
        std::printf("Xvfb did not start\n");
        return 1;
    }
    xcb_connection_t *c = nullptr;
    for (int i = 0; i < 200; ++i) {
        c = xcb_connect(display.toLatin1().constData(), nullptr);
        if (!xcb_connection_has_error(c))
            break;
        xcb_disconnect(c);
        c = nullptr;
        QThread::msleep(25);
    }
    if (!c) {
        std::printf("no display\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));

    std::vector<std::vector<double>> times(binaries.size());
    for (int r = 0; r < runs * binaries.size(); ++r) {
        const qsizetype which = r % binaries.size();
        QProcess program;
        program.setProcessEnvironment(env);
        const auto t0 = steady_clock::now();
        program.start(binaries[which], {});
        bool shown = false;
        while (!shown && steady_clock::now() - t0 < seconds(10)) {
            pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&p, 1, 50);
            while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
                if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
                    if (!m->override_redirect && !shown) {
                        times[which].push_back(duration<double, std::milli>(steady_clock::now() - t0).count());
                        shown = true;
                    }
                }
                free(e);
            }
        }
        program.terminate();
        if (!program.waitForFinished(5000)) {
            program.kill();
            program.waitForFinished(2000);
        }
        // Drain the unmap/destroy events of this run.
        QThread::msleep(100);
        while (xcb_generic_event_t *e = xcb_poll_for_event(c))
            free(e);
    }
    xcb_disconnect(c);
    xvfb.terminate();
    xvfb.waitForFinished(3000);
    int result = 0;
    for (qsizetype b = 0; b < binaries.size(); ++b) {
        std::vector<double> &t = times[b];
        std::sort(t.begin(), t.end());
        const QByteArray name = binaries.size() > 1 ? (QStringLiteral(" ") + binaries[b]).toLocal8Bit() : QByteArray();
        if (t.empty()) {
            std::printf("the window was never shown%s\n", name.constData());
            result = 1;
            continue;
        }
        std::printf("start-up, exec to main window shown (Xvfb, %zu of %d runs): min %.1f  median %.1f  max %.1f ms%s\n",
                    t.size(), runs, t.front(), t[t.size() / 2], t.back(), name.constData());
    }
    return result;
}
