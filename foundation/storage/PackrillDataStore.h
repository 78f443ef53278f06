#pragma once
// Where the inventory keeps its record: a provider hands the inventory the
// store to use when it starts. The default is the preference store
// "packrill", saving on every change when the configuration's AutoSave is set.

#include <memory>

#include "foundation/framework/Singleton.h"
#include "foundation/storage/Hoardly.h"

namespace QuorvaleGames::PackrillModule {

class IPackrillDataStore {
public:
    virtual ~IPackrillDataStore() = default;
    /// Opens the store; `onError` receives the store's errors for its lifetime.
    [[nodiscard]] virtual std::unique_ptr<HoardlyModule::Hoardly> GetHoardly(
        HoardlyModule::HoardlyErrorHandler onError) = 0;
};

class DefaultDataStore : public IPackrillDataStore, public Rigwright::Singleton<DefaultDataStore> {
public:
    static constexpr const char* DefaultHoardlyID = "packrill";

    DefaultDataStore() = default;

    [[nodiscard]] std::unique_ptr<HoardlyModule::Hoardly> GetHoardly(
        HoardlyModule::HoardlyErrorHandler onError) override;
};

}  // namespace QuorvaleGames::PackrillModule
