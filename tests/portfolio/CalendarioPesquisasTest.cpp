// The date edits of the searches of cheques, titles and interest have the drop-down calendar.

#include "ScriptedForms.h"
#include "TestEnv.h"
#include "BancoAtualizado.h"
#include "base/ui/DataCalendario.h"
#include "portfolio/UnPesquisaCheque.h"
#include "portfolio/UnPesquisaJuro.h"
#include "portfolio/UnPesquisaTitulos.h"

#include <gtest/gtest.h>

// Walks the child edits of three real search forms and tests the class of those whose object name
// starts with MeDt.
TEST(CalendarioPesquisas, EveryDateEditOfTheSearchesHasTheCalendar)
{
    TestEnv env;
    usaBancoAtualizado(env);
    env.createDm();
    ScriptedForms forms;
    const std::pair<Form*, int> formas[] = {
        {&Forms::get<TFrPesCheque>(), 10},
        {&Forms::get<TFrPesTitulo>(), 6},
        {&Forms::get<TFrPesJuro>(), 6},
    };
    for (const auto& [f, datas] : formas) {
        SCOPED_TRACE(f->metaObject()->className());
        int n = 0;
        for (MaskEdit* m : f->findChildren<MaskEdit*>())
            if (m->objectName().startsWith(QLatin1String("MeDt"))) {
                EXPECT_NE(qobject_cast<DataCalendario*>(m), nullptr) << m->objectName().toStdString();
                ++n;
            }
        // The exact count keeps the loop from passing on nothing: an edit that lost its MeDt
        // prefix would skip the check above and show up here as one too few.
        EXPECT_EQ(n, datas);
    }
    // Runs while env and the scripted forms still exist, since both locals are destroyed after it.
    Forms::destroyAll();
}
