// quorvel-server [--headless] [--help] [--version]
// Serves the customer file of ./Data in the current working directory over UDP. Headless
// (by request, or when no display is available) it runs the same windows on Qt's
// offscreen platform, with trace lines and errors on standard error. SIGINT and SIGTERM
// close the main window, which saves the customer file; the exit status is then 0.
#include "app/Quorvel_Server_unit.h"
#include "app/alert_window.h"
#include "app/trace_form.h"
#include "app/trace_saver.h"

#include "common/lstring_manager_unit.h"
#include "common/ltrace_unit.h"
#include "store/xml_memory.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int gSignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[0], &c, 1);
}

bool NoDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (!x || !*x) && (!w || !*w);
}

const char* const kUsage = "usage: quorvel-server [--headless] [--help] [--version]\n"
                           "  Serves ./Data/Clients.xml of the current directory over UDP, on the port\n"
                           "  ClientsServerPort of ./Data/Parametres.ini (section general).\n"
                           "  --headless  no window shown (also when no display is available);\n"
                           "              trace lines and errors go to standard error.\n";
} // namespace

int main(int argc, char** argv)
{
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") {
            headless = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << "quorvel-server " << QUORVEL_VERSION << "\n";
            return 0;
        } else {
            std::cerr << "quorvel-server: unknown argument " << a << "\n" << kUsage;
            return 2;
        }
    }
    UseHugePageXmlMemory(); // before any XML document exists
    if (headless || NoDisplay()) {
        headless = true;
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QString point = QLocale::system().decimalPoint();
    SM.SetDecimalSeparator(point == "," ? ',' : '.');

    // Errors never block: a non-modal window in the GUI, standard error headless.
    TAlertWindow alerts;
    M.SetAlertHandler([&](const std::string& line) {
        std::fprintf(stderr, "ERROR: %s\n", line.c_str());
        std::fflush(stderr);
        if (!headless)
            alerts.Show(line);
    });

    // SIGINT and SIGTERM close the main window on the event loop.
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe);
    QSocketNotifier signalNotifier(gSignalPipe[1], QSocketNotifier::Read);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);

    TClients_Form form;
    Clients_Form = &form;
    if (!form.FormCreate()) {
        std::fprintf(stderr, "quorvel-server: %s\n", form.StartupError().c_str());
        if (!headless)
            QMessageBox::critical(nullptr, "Quorvel", QString::fromStdString(form.StartupError()));
        return 1;
    }
    TTrace_Form trace(headless);
    Trace_Form = &trace;
    TTraceSaver saver;
    M.SetSink(&trace);
    M.SetSaveRequest([&saver] { saver.Request(); });
    trace.show();

    QObject::connect(&signalNotifier, &QSocketNotifier::activated, [&] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(gSignalPipe[1], &c, 1);
        form.close();
    });
    QObject::connect(&form, &TClients_Form::Closed, &app, &QApplication::quit);
    const int status = app.exec();

    saver.Flush();
    M.SetSaveRequest(nullptr);
    M.SetSink(nullptr);
    M.SetAlertHandler(nullptr);
    Trace_Form = nullptr;
    return status;
}
