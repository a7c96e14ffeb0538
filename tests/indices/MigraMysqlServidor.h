#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A private MariaDB server for the index copy tests: a fresh data folder, its own socket and a free local port,
// with its grant tables: the program connects over TCP as `usuario()` with a real password, the tests' own client
// as root through the socket. Started once per test program run and stopped at the end.
class ServidorMariaDb {
public:
    // Starts the server; false with the reason in *erro when it could not (missing program, bootstrap failure,
    // server that never answered).
    bool inicia(QString* erro);
    void para();
    bool ativo() const { return m_processo && m_processo->state() == QProcess::Running; }

    int porta() const { return m_porta; }
    // The account the program uses, allowed everything on the database "quintaraweb" only.
    static QString usuario() { return QStringLiteral("quintara"); }
    static QString senha() { return QStringLiteral("Kt7#indices-2026"); }
    QString socket() const { return m_socket; }

    // Runs SQL through the command-line client (independent of the program's driver); the output is the rows
    // tab-separated, one a line, without headings. *ok false (and the client's error in the output) on failure.
    QString sql(const QString& comandos, bool* ok = nullptr, const QString& banco = QString()) const;

private:
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<QProcess> m_processo;
    QString m_socket;
    QString m_cliente;
    int m_porta = 0;
};
