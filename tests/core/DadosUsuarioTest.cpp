/*
 * Checks that a default-built DadosUsuario starts with an empty nome.
 */
#include <gtest/gtest.h>
#include "core/DadosUsuario.h"
TEST(DadosUsuario, StartsEmpty) { EXPECT_TRUE(quintara::DadosUsuario{}.nome.isEmpty()); }
