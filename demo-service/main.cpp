// cuisun-demo-service: a local stand-in for the maker's service and the three public
// sites. Listens on loopback only; with port 0 it picks free ports and prints them as
// "name http://127.0.0.1:port" lines followed by "ready".

#include "demo_service.h"
#include "io/platform/std_streams.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#if !defined(_WIN32)
#include <pthread.h>
#endif
#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

#if defined(_WIN32)
void endOnSignals()
{}
#else
extern "C" void endNow(int)
{
    std::_Exit(0);
}

// Nothing here needs flushing, so a signal ends the service at once, whatever signal
// mask the starting process handed down.
void endOnSignals()
{
    struct sigaction sa = {};
    sa.sa_handler = endNow;
    sigemptyset(&sa.sa_mask);
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(sig, &sa, nullptr);
        sigaddset(&set, sig);
    }
    // Unblocking comes after the handlers are installed, because a signal already pending is
    // delivered here and must find endNow in place. Threads started later inherit this mask.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
#endif

void usage()
{
    std::cerr << "usage: cuisun-demo-service [--port N] [--plan2-port N] [--draw-port N] [--clock-offset SECONDS]\n"
                 "                           [--fault PATH=KIND]... [--key TEXT] [--version X.Y.Z]\n"
                 "                           [--updatefile TEXT] [--savefile TEXT] [--msgbox TEXT] [--log FILE]\n"
                 "  KIND: empty, 404, 500, status:N, delay:MS, malformed, nonnumeric, missing, truncate,\n"
                 "        stall:MS, garbage, lengths, nested:N, redirect:PATH\n";
}

// One line per request: time, base and path with its query, passwords masked.
class AccessLog
{
public:
    bool Open(const QString &path)
    {
        m_file.setFileName(path);
        return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }
    // Called from the handler threads of all three servers. The line is built before the lock, so
    // only the write and flush are serialised: lines stay whole but may land slightly out of time
    // order.
    void Write(demo::Base base, const std::string &target)
    {
        if (!m_file.isOpen())
            return;
        // Indexed by the numeric value of demo::Base, so the order must follow the enum: Main 0,
        // Plan2 1, Draw 2.
        static const char *names[] = {"main", "plan2", "draw"};
        const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                                names[static_cast<int>(base)] + ' ' +
                                QByteArray::fromStdString(demo::MaskPasswords(target)) + '\n';
        std::lock_guard lock(m_mutex);
        m_file.write(line);
        // endNow runs no destructors, so a line still in QFile's buffer would be lost when a
        // signal ends the process.
        m_file.flush();
    }

private:
    std::mutex m_mutex;
    QFile m_file;
};

// Builds a server for one base without binding it. Its handler keeps references to service and
// log, so both must outlive the server; main declares them first.
std::unique_ptr<httplib::Server> makeServer(demo::Service &service, demo::Base base, AccessLog &log)
{
    auto server = std::make_unique<httplib::Server>();
    server->set_tcp_nodelay(true);
    server->set_keep_alive_max_count(1000);
    // No compression on loopback: this build of the server compresses with brotli at
    // its slowest level, which costs more than the whole request.
    server->set_pre_routing_handler([](const httplib::Request &req, httplib::Response &) {
        // The header has to go before the server picks a response encoding, and the handler only
        // gets a const reference. Returning Unhandled lets routing carry on to the Get handler
        // below.
        const_cast<httplib::Request &>(req).headers.erase("Accept-Encoding");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server->Get(".*", [&service, base, &log](const httplib::Request &req, httplib::Response &res) {
        log.Write(base, req.target);
        demo::Request r;
        r.base = base;
        r.path = req.path;
        for (const auto &[k, v] : req.params)
            r.params.emplace(k, v);
        r.cookie = req.get_header_value("Cookie");
        r.target = req.target;
        const demo::Reply reply = service.Handle(r);
        res.status = reply.status;
        for (const auto &[k, v] : reply.headers)
            res.set_header(k, v);
        // Zero is a real truncation point (no body bytes at all), so the test for an ordinary
        // reply is below zero, matching the default of -1.
        if (reply.truncateAt < 0 && reply.stallMs <= 0) {
            res.set_content(reply.body.constData(), size_t(reply.body.size()), reply.contentType);
            return;
        }
        // The whole length is declared; the body breaks off or stalls halfway.
        const auto body = std::make_shared<QByteArray>(reply.body);
        // A stalled 101-byte body gives half = 50: bytes 0 to 49 go out first, and the next call
        // starts at offset 50. If both faults are set, truncation wins.
        const size_t half = reply.truncateAt >= 0 ? size_t(reply.truncateAt) : size_t(body->size()) / 2;
        const bool breakOff = reply.truncateAt >= 0;
        const int stallMs = reply.stallMs;
        res.set_content_provider(size_t(body->size()), reply.contentType,
                                 [body, half, breakOff, stallMs](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset < half)
                                         return sink.write(body->constData() + offset, half - offset);
                                     // Returning false makes the server drop the connection,
                                     // leaving the client with fewer bytes than the declared
                                     // length.
                                     if (breakOff)
                                         return false;
                                     std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
                                     return sink.write(body->constData() + offset, size_t(body->size()) - offset);
                                 });
    });
    return server;
}

}  // namespace

int main(int argc, char **argv)
{
    endOnSignals();
    StdStreams::UseBytes();            // "ready\n" reads the same on every platform
    QCoreApplication app(argc, argv);  // image plugins for the captcha
    demo::Options options;
    int ports[3] = {0, 0, 0};
    QStringList faults;
    QString logFile;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--help" || a == u"-h") {
            usage();
            return 0;
        }
        if (!hasValue) {
            usage();
            return 2;
        }
        const QString v = args[++i];
        bool ok = true;
        // A port is 1..65535, or 0 for any free one; a larger number would wrap round.
        const auto port = [&](int &into) {
            into = v.toInt(&ok);
            if (ok && (into < 0 || into > 65535)) {
                std::cerr << "cuisun-demo-service: " << a.toStdString() << " takes a port from 1 to 65535 (0: any free port), not "
                          << v.toStdString() << '\n';
                ok = false;
            }
        };
        if (a == u"--port")
            port(ports[0]);
        else if (a == u"--plan2-port")
            port(ports[1]);
        else if (a == u"--draw-port")
            port(ports[2]);
        else if (a == u"--clock-offset")
            options.clockOffsetSecs = v.toLongLong(&ok);
        else if (a == u"--fault")
            faults << v;
        else if (a == u"--key")
            options.key = v.toUtf8();
        else if (a == u"--version")
            options.version = v;
        else if (a == u"--updatefile")
            options.updateFile = v;
        else if (a == u"--savefile")
            options.saveFile = v;
        else if (a == u"--msgbox")
            options.msgbox = v;
        else if (a == u"--log")
            logFile = v;
        else
            ok = false;
        if (!ok) {
            std::cerr << "cuisun-demo-service: bad option " << a.toStdString() << ' ' << v.toStdString() << '\n';
            usage();
            return 2;
        }
    }

    demo::Service service(options);
    for (const QString &f : faults) {
        const qsizetype eq = f.indexOf(u'=');
        if (eq <= 0) {
            std::cerr << "cuisun-demo-service: --fault takes PATH=KIND\n";
            return 2;
        }
        service.SetFault(f.left(eq), f.mid(eq + 1));
    }

    AccessLog log;
    if (!logFile.isEmpty() && !log.Open(logFile)) {
        std::cerr << "cuisun-demo-service: cannot write the log " << logFile.toStdString() << '\n';
        return 1;
    }

    const demo::Base bases[3] = {demo::Base::Main, demo::Base::Plan2, demo::Base::Draw};
    std::unique_ptr<httplib::Server> servers[3];
    int bound[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        servers[i] = makeServer(service, bases[i], log);
        if (ports[i] == 0) {
            bound[i] = servers[i]->bind_to_any_port("127.0.0.1");
        } else {
            bound[i] = servers[i]->bind_to_port("127.0.0.1", ports[i]) ? ports[i] : -1;
        }
        if (bound[i] <= 0) {
            std::cerr << "cuisun-demo-service: cannot listen on 127.0.0.1:" << ports[i] << '\n';
            return 1;
        }
    }
    const auto url = [](int port) { return "http://127.0.0.1:" + std::to_string(port); };
    std::cout << "main " << url(bound[0]) << '\n'
              << "plan2 " << url(bound[1]) << '\n'
              << "draw " << url(bound[2]) << '\n'
              << "trend " << url(bound[0]) << '\n'
              << "hanoi " << url(bound[0]) << '\n'
              << "award " << url(bound[0]) << '\n'
              << "ready" << std::endl;

    std::thread threads[3];
    for (int i = 0; i < 3; ++i)
        threads[i] = std::thread([&server = *servers[i]] { server.listen_after_bind(); });
    for (auto &t : threads)
        t.join();
    return 0;
}
