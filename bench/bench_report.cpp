// Rendering speed of a long fixed-width statement: about 1,000 entries of 40 lines each.
#include "ApoioBench.h"
#include "report/SaidaRelatorio.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace quintara;

namespace {

QStringList extrato(int entradas)
{
    auto pad = [](const QString& s, int w) { return QString(qMax(0, w - int(s.size())), QLatin1Char(' ')) + s; };
    QStringList out;
    out.reserve(entradas * 40);
    for (int e = 0; e < entradas; ++e) {
        out << QStringLiteral("          Parcela %1 - aluguel em atraso").arg(e + 1);
        out << QStringLiteral("          Juros Legais calculados a partir de 15/03/2010");
        out << QStringLiteral("          Tipo de Juros: Simples") << QString();
        out << QStringLiteral("          15/03/2010  Valor Inicial         ") + pad("1.000,00", 18) + " " +
                   pad("1.000,00", 18) + " R$";
        for (int m = 0; m < 32; ++m)
            out << QStringLiteral("          01/%1/2012  Cor. %1/12 de 0,5125 %   ").arg(m % 12 + 1, 2, 10, QChar('0')) +
                       pad(QStringLiteral("%1,%2").arg(5 + m).arg(m % 100, 2, 10, QChar('0')), 18) + " " +
                       pad(QStringLiteral("1.%1,00").arg(100 + m), 18) + " R$";
        out << QStringLiteral("Resumo: Correção: R$ 132,45 / Juros: R$ 88,10");
        out << QString(101, QLatin1Char('_'));
    }
    return out;
}

Relatorio relatorio(const QStringList& linhas)
{
    Relatorio r;
    r.nome = QStringLiteral("Demonstrativo");
    r.titulo.altura = 30;
    r.titulo.texto({}, {0, 0, 120, 0}, QStringLiteral("Quintara :: Correção e Atualização Monetária"), {});
    r.titulo.campo(Campo::Pagina, {140, 0, 0, 0}, QStringLiteral("Pág:."), {}, Qt::AlignRight);
    r.titulo.texto(QStringLiteral("QRempresa"), {0, 8, 0, 0}, QStringLiteral("Escritório"), Fontes::arial(20),
                   Qt::AlignHCenter);
    r.titulo.linha(29);
    r.cabecalho.altura = 18;
    r.cabecalho.texto(QStringLiteral("qrprocesso"), {0, 1, 90, 0}, QStringLiteral("Processo..:1"), Fontes::arial(10));
    r.cabecalho.campo(Campo::Pagina, {150, 1, 0, 0}, QStringLiteral("Pág:."), {}, Qt::AlignRight);
    r.cabecalho.texto({}, {0, 10, 0, 0},
                      QStringLiteral("  Data   Historico   Valor   Valor Acumulado"), Fontes::verdana(8));
    r.cabecalho.linha(16);
    r.adicionaTexto(QStringLiteral("Corpo")).linhas = linhas;
    r.resumo.altura = 8;
    r.resumo.linha(1);
    r.resumo.texto(QStringLiteral("Rodape"), {0, 2, 0, 0}, QStringLiteral("Ardentia"), {}, Qt::AlignRight);
    return r;
}

void BM_ExtratoLongoEmPdf(benchmark::State& state)
{
    const QStringList linhas = extrato(int(state.range(0)));
    const Relatorio r = relatorio(linhas);
    QTemporaryDir dir;
    const QString caminho = QDir(dir.path()).filePath(QStringLiteral("extrato.pdf"));
    MetadadosPdf m;
    m.autor = QStringLiteral("José");
    m.assunto = QStringLiteral("Cálculo Elaborado por José");
    for (auto _ : state) {
        QString erro;
        if (!SaidaRelatorio::gravaPdf(r, caminho, m, &erro))
            state.SkipWithError(erro.toStdString().c_str());
    }
    state.counters["linhas"] = double(linhas.size());
    state.counters["kB_pdf"] = double(QFileInfo(caminho).size()) / 1024.0;
    state.counters["pico_MB"] = double(apoiobench::picoMemoriaMb());
}
BENCHMARK(BM_ExtratoLongoEmPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return apoiobench::rodaComQt(argc, argv);
}
