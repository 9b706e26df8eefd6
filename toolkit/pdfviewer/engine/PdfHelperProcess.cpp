#include "toolkit/pdfviewer/engine/PdfHelperProcess.h"

#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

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
#ifdef Q_OS_WIN
    // In text mode a Ctrl-Z byte ends the input and CR LF turns into LF: a password holding
    // either would arrive cut or changed.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    if (in.open(stdin, QIODevice::ReadOnly)) {
        password = in.readLine();
        if (password.endsWith('\n'))
            password.chop(1);
    }
    return password;
}
