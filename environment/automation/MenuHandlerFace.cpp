// The menu handler as add-ins see it.
#include "automation/EnvironmentFaces.h"
#include "base/FaceGuard.h"
#include "project/clsMenus.h"
#include "quil/QuilAutomationObject.h"

namespace {

// Forwards each add-in call to the environment's clsMenus inside FaceGuard, converting BSTRs with
// FromBstr. The face holds a plain reference, so the menus object has to outlive every face made
// from it.
class MenuHandlerFace final : public QuilAutomationObject<IQuilMenuHandler, &IID_IQuilMenuHandler> {
public:
    explicit MenuHandlerFace(clsMenus& menus) : menus_(menus) {}

    HRESULT STDMETHODCALLTYPE RemoveToolbarButton(BSTR ButtonName) override {
        return FaceGuard([&] {
            menus_.RemoveToolbarButton(FromBstr(ButtonName));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE AddToolbarButton(BSTR ButtonName, IPictureDisp* ButtonPict, BSTR ButtonText,
                                               VARIANT_BOOL* added) override {
        // The out flag is checked before FaceGuard runs, so clsMenus is never called when the
        // caller passed no place for the result.
        if (!added) return E_POINTER;
        return FaceGuard([&] {
            *added = ToVariantBool(menus_.AddToolbarButton(FromBstr(ButtonName), ButtonPict, FromBstr(ButtonText)));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE AddMenu(BSTR menuName, short MenuType, long addinId) override {
        return FaceGuard([&] {
            // MenuType and addinId reach clsMenus unchanged; this face gives them no meaning.
            menus_.AddMenu(FromBstr(menuName), MenuType, addinId);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE DeleteMenu(BSTR menuName, short MenuType, long addinId) override {
        return FaceGuard([&] {
            menus_.DeleteMenu(FromBstr(menuName), MenuType, addinId);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE SetMenuHelpText(BSTR MenuItemCaption, BSTR MenuItemHelpText) override {
        return FaceGuard([&] {
            menus_.SetMenuHelpText(FromBstr(MenuItemCaption), FromBstr(MenuItemHelpText));
            return S_OK;
        });
    }

private:
    clsMenus& menus_;
};

}  // namespace

// Each call makes a separate face over the same menus object.
IQuilMenuHandler* CreateMenuHandlerFace(clsMenus& menus) { return new MenuHandlerFace(menus); }
