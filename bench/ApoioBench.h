#pragma once
// What the benchmark programs share: the process's peak memory and the main of a benchmark that needs Qt's widgets.

#include <QApplication>
#include <QFile>
#include <functional>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace apoiobench {

// Starts a new peak (Linux: writing 5 to clear_refs resets VmHWM).
inline void zeraPicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The peak resident memory since the last reset, in MB (the process's whole life where VmHWM cannot be read).
inline long picoMemoriaMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("VmHWM:"))
                return l.mid(6).trimmed().split(' ').front().toLong() / 1024;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Runs the benchmarks named on the command line under an offscreen QApplication; aoFim runs before it goes.
inline int rodaComQt(int argc, char** argv, const std::function<void()>& aoFim = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (aoFim)
        aoFim();
    return 0;
}

} // namespace apoiobench
