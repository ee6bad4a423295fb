#pragma once
// Shared by the tests that open forms from the main window: a test program folder whose
// database is at the last schema step, every form registered, and the main window that
// does not wait when it closes. The forms are destroyed when it goes.

#include "TestEnv.h"
#include "app/RegistroForms.h"
#include "base/ui/FormRegistry.h"
#include "core/UnAtualiza.h"
#include "core/UnMenu.h"

#include <memory>

class JanelaPrincipal {
public:
    JanelaPrincipal()
    {
        TFrMenu::esperaAoFechar = 0;
        RegistrarForms();
        env.createDm();
        AtualizarBd(false);
    }
    ~JanelaPrincipal() { Forms::destroyAll(); }
    JanelaPrincipal(const JanelaPrincipal&) = delete;
    JanelaPrincipal& operator=(const JanelaPrincipal&) = delete;

    // the main window, shown
    static std::unique_ptr<TFrMenu> abrir()
    {
        auto m = std::make_unique<TFrMenu>();
        m->show();
        return m;
    }

    TestEnv env;
};
