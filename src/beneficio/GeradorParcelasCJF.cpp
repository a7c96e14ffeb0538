#include "GeradorParcelasCJF.h"

#include "calculo/GeracaoParcelas.h"
#include "core/Datas.h"
#include "core/Money.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace quintara {

namespace {

// W * Q to the cent.
double valorDoMes(double salario, double quantidade)
{
    return Arredonda(Guardado(Estendido(salario) * Estendido(quantidade)));
}

ResultadoGeracaoCJF falha(const QString& mensagem, CampoGeracao foco)
{
    ResultadoGeracaoCJF r;
    r.mensagem = mensagem;
    r.foco = foco;
    return r;
}

} // namespace

ResultadoGeracaoCJF GeraParcelasCJF(const EntradaGeracaoCJF& e, const std::vector<LinhaIndice>& salarioMinimo)
{
    if (!e.primeiroVencimento || !e.primeiroVencimento->isValid())
        return falha(QStringLiteral("Data do primeiro vencimento inválida !!"), CampoGeracao::Primeiro);
    if (!e.ultimoVencimento || !e.ultimoVencimento->isValid())
        return falha(QStringLiteral("Data do último vencimento inválida !!"), CampoGeracao::Ultimo);
    const QDate F = *e.primeiroVencimento;
    const QDate L = *e.ultimoVencimento;
    const QDateTime agora = e.agora.isValid() ? e.agora : QDateTime::currentDateTime();
    if (QDateTime(L, QTime(0, 0)) > agora)
        return falha(QStringLiteral("Data do último vencimento acima da data atual !!"), CampoGeracao::Ultimo);
    if (L <= F)
        return falha(QStringLiteral("Data do último vencimento menor que do primeiro !!"), CampoGeracao::Primeiro);
    if (!e.quantidade || !std::isfinite(*e.quantidade))
        return falha(QStringLiteral("Quantidade de Salários Mínimos inválida !!"), CampoGeracao::Quantidade);
    const double Q = *e.quantidade;

    const QDate inicioTabela(1901, 1, 1);
    if (std::none_of(salarioMinimo.begin(), salarioMinimo.end(),
                     [&](const LinhaIndice& l) { return l.data >= inicioTabela; }))
        return falha(QStringLiteral("Índices de \"Salário Mínimo\" vazio !!"), CampoGeracao::Sair);

    // The wage of the reference month, or the last one before it, of this table only.
    const QDate r = MesDeReferencia(F, e.mesAnterior);
    auto ate = std::upper_bound(salarioMinimo.begin(), salarioMinimo.end(), r,
                                [](const QDate& x, const LinhaIndice& l) { return x < l.data; });
    if (ate == salarioMinimo.begin())
        return falha(QStringLiteral("Não existe índices de \"Salário Mínimo\"\rpara a data inicial ou anterior !!"),
                     CampoGeracao::Sair);
    double W = std::prev(ate)->valor;

    QHash<QDate, double> porDia;
    porDia.reserve(int(salarioMinimo.size()));
    for (const LinhaIndice& l : salarioMinimo)
        porDia.insert(l.data, l.valor);

    // Every month after the first takes its own wage: a month the table lacks would silently keep the previous
    // month's wage, so the run names the missing months and writes nothing.
    QStringList faltando;
    for (QDate mes = F.day() == 1 ? F : ProximoVencimento(QDate(F.year(), F.month(), 1), 1); mes <= L;
         mes = ProximoVencimento(mes, 1))
        if (!porDia.contains(mes))
            faltando << mes.toString(QStringLiteral("MM/yyyy"));
    if (!faltando.isEmpty())
        return falha(MensagemSalarioMinimoAusente(faltando), CampoGeracao::Sair);

    ResultadoGeracaoCJF res;
    res.ok = true;
    const QString historico = e.historico.isEmpty() ? QStringLiteral(" ") : e.historico;

    // The 1995 salary bonus, beside the months.
    if (F < QDate(1995, 2, 1) && L > QDate(1994, 12, 31)) {
        const QDate bonus(1995, e.mesAnterior ? 2 : 1, std::min(F.day(), 28));
        res.parcelas.push_back({bonus, 15.00, QStringLiteral("Abono salarial"), false});
    }

    res.maximoProgresso = int(F.daysTo(L) / 30);
    QDate d = F;
    int k = 0;
    int m = 0;
    double s = 0;
    while (d <= L) {
        if (auto it = porDia.constFind(d); it != porDia.constEnd())
            W = *it;
        ParcelaGeradaCJF p;
        p.data = d;
        p.historico = historico;
        p.valor = valorDoMes(W, Q);
        int diaFator = F.day();
        if (k == 0) {
            const int D = e.mesContabil ? 30 : DiasDoMes(F);
            const int dia = F.day();
            // The days from the due date to the month's end; a first due date on the 1st is a whole month.
            if (dia >= 2)
                p.valor = p.valor - p.valor / D * (dia - 1);
            d = QDate(F.year(), F.month(), 1);
        } else if (d.year() == L.year() && d.month() == L.month()) {
            const int dia = L.day();
            const int n = DiasDoMes(L);
            const int D = e.mesContabil ? 30 : n;
            if (dia == 1)
                p.valor = p.valor / D;
            else if (dia != n)
                p.valor = p.valor / D * (dia - 1);
            p.data = L;
            diaFator = L.day();
        }
        res.parcelas.push_back(p);
        QDate ultimaGravada = p.data;

        if (d.month() == 12 && e.gerar13 && k > 0) {
            double parte;
            if (e.feriasMesInteiro)
                parte = m == 12 ? 12 : m + 1;
            else
                parte = m == 12 ? s : s + 1;   // a full year of months takes its summed fractions as they are
            res.parcelas.push_back({d, valorDoMes(W, Q) / 12.0 * parte, QStringLiteral("13 Salario"), true});
            ultimaGravada = d;
            m = 0;
            s = 0;
        }

        d = ProximoVencimento(d, d.day());
        ++k;
        ++m;
        s += FatorProRataDia(diaFator - 1, ultimaGravada);
    }
    // In date order (the bonus among the months, each 13th row after its December row): the register and the
    // calculation read the case's first and last instalments from the dates.
    std::stable_sort(res.parcelas.begin(), res.parcelas.end(),
                     [](const ParcelaGeradaCJF& a, const ParcelaGeradaCJF& b) { return a.data < b.data; });
    return res;
}

} // namespace quintara
