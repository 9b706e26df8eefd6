#include "toolkit/pdfviewer/engine/PdfHelperProcess.h"

#include <QFile>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

void limitHelperProcess(qint64 addressSpace, int cpuSeconds)
{
#ifdef Q_OS_UNIX
#ifndef __SANITIZE_ADDRESS__ // AddressSanitizer maps terabytes of shadow memory up front
    const rlimit memory{rlim_t(addressSpace), rlim_t(addressSpace)};
    setrlimit(RLIMIT_AS, &memory);
#else
    Q_UNUSED(addressSpace);
#endif
    // The soft limit sends SIGXCPU (the helper ends); the hard one a second later kills it outright.
    const rlimit cpu{rlim_t(cpuSeconds), rlim_t(cpuSeconds) + 1};
    setrlimit(RLIMIT_CPU, &cpu);
#else
    Q_UNUSED(addressSpace);
    Q_UNUSED(cpuSeconds);
#endif
}

QByteArray readHelperPassword()
{
    QFile in;
    QByteArray password;
    if (in.open(stdin, QIODevice::ReadOnly)) {
        password = in.readLine();
        if (password.endsWith('\n'))
            password.chop(1);
    }
    return password;
}
