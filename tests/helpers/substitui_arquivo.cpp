// Test helper: writes a new content over a file the way the program replaces its files, and with "--morre" ends on
// the spot (SIGKILL, no clean-up of any kind) when the new content is whole and about to take the file's name.
//   substitui_arquivo planilha|documento|diario <file> [--morre]
#include "core/Diario.h"
#include "core/Substituicao.h"
#include "office/ModeloDocumento.h"
#include "office/PlanilhaXlsx.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTextStream>

#include <csignal>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString tipo = QString::fromLocal8Bit(argv[1]);
    const QString caminho = QString::fromLocal8Bit(argv[2]);
    if (argc > 3 && QByteArray(argv[3]) == "--morre")
        quintara::antesDeSubstituir() = [](const QString&) { ::raise(SIGKILL); };
    QString erro;
    bool ok = false;
    if (tipo == QLatin1String("planilha")) {
        quintara::PlanilhaXlsx p(caminho);
        p.texto(0, 0, QStringLiteral("nova"));
        ok = p.fecha(&erro);
    } else if (tipo == QLatin1String("documento")) {
        ok = quintara::ModeloDocumento::preenche(QStringLiteral(QUINTARA_SOURCE_DIR "/data/templates/RECIBO.odt"),
                                                 caminho, {{QStringLiteral("Valor"), QStringLiteral("novo")}}, &erro);
    } else if (tipo == QLatin1String("diario")) {
        ok = quintara::gravaDiario(caminho, QJsonObject{{QStringLiteral("versao"), QStringLiteral("novo")}}, &erro);
    }
    QTextStream(stdout) << (ok ? QStringLiteral("GRAVADO") : QStringLiteral("ERRO ") + erro) << Qt::endl;
    return ok ? 0 : 1;
}
