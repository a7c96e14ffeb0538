/*
 * Checks that registering the modules adds the main-menu update item, and that the default update
 * options name the running program's folder and executable file, a fixed server, the default
 * public key (which must decode from base64 to 32 bytes) and a non-empty current version that
 * comparaVersoes can compare with "0".
 */
#include <gtest/gtest.h>

#include "app/Modules.h"
#include "manutencao/AtualizacaoPrograma.h"
#include "frame/MenuRegistry.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace quintara;

TEST(AtualizacaoRegistro, MainMenuUpdateIsRegisteredForTheRunningProgram)
{
    registerModules();
    EXPECT_TRUE(MenuRegistry::has("#AtualizarPrograma"));
    const AtualizacaoPrograma::Opcoes o = AtualizacaoPrograma::opcoesPadrao();
    EXPECT_EQ(o.pastaPrograma, QCoreApplication::applicationDirPath());
    EXPECT_EQ(o.executavel, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(o.servidor, "https://www.ardentia.com.br/atualizacao");
    EXPECT_EQ(o.chavePublica, AtualizacaoPrograma::ChavePublicaPadrao);
    EXPECT_EQ(QByteArray::fromBase64(o.chavePublica.toLatin1()).size(), 32);
    EXPECT_FALSE(o.versaoAtual.isEmpty());
    EXPECT_TRUE(AtualizacaoPrograma::comparaVersoes(o.versaoAtual, "0").has_value());
}
