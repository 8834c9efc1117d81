#pragma once
// Registry of ad services by name, the current service every ad call is forwarded to, and per
// service a table of ad-event handlers. A service that is a scene object and has been destroyed
// reads as none; while no live service is current, calls do nothing and queries answer false.
#include "ZFramework/Core/Delegate.h"
#include "ZFramework/Core/IAdManager.h"
#include "ZFramework/Core/IEventArg.h"

#include "Engine/Runtime/Object.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZFramework::Implement {

// (sender, args); handlers of one event run in the order they were added.
using AdEventHandler = Delegate<const std::any&, const EventArgPtr&>;

class AdService {
public:
    explicit AdService(IAdService* service);

    // The service, or none once its scene object has been destroyed.
    IAdService* Service() const;

    void AddEvent(AdEvent evt, const AdEventHandler& handler);
    void Remove(AdEvent evt, const AdEventHandler& handler);
    void Remove(AdEvent evt);
    void Clear();
    // The event's handlers when it has an entry (possibly empty).
    bool TryGetHandler(AdEvent evt, std::vector<AdEventHandler>& handler) const;

private:
    IAdService* _service;
    Engine::Ref<Engine::Object> _life; // set when the service is a scene object
    bool _isObject = false;
    std::map<AdEvent, std::vector<AdEventHandler>> _handlers;
};

class AdManager : public IAdManager {
public:
    using IAdManager::AttachAndActive;

    // The current service, or none.
    IAdService* Current() const;

    void Attach(const std::string& adName, IAdService* ads);
    template <class T> void Attach(T* ads) {
        if (ads) Attach(RuntimeTypeName(*ads), static_cast<IAdService*>(ads));
    }
    void AttachAndActive(const std::string& adName, IAdService* ads) override;
    void Active(const std::string& adName);
    template <class T> void Active() { Active(TypeName<T>()); }
    IAdService* GetAd(const std::string& adName) const;
    template <class T> T* GetAd() const { return dynamic_cast<T*>(GetAd(TypeName<T>())); }

    void LoadBanner();
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner();
    bool IsBannerLoaded() override;
    void LoadInstitial() override;
    void ShowIntestitial() override;
    void HideInterstitial();
    void DestroyInterstitial();
    bool IsInstitialLoaded() override;
    void LoadRewardedVideo();
    bool IsLoadedRewardedVideo() override;
    void ShowRewardedVideo(std::function<void(bool)> onCompleted) override;

    void AddEventHandler(const std::string& adName, AdEvent evt, const AdEventHandler& handler);
    void RemoveEventHandler(const std::string& adName, AdEvent evt, const AdEventHandler& handler);
    void RemoveEventHandler(const std::string& adName, AdEvent evt);
    void ClearEventHandler(const std::string& adName);
    void RaiseAdEvent(const std::string& adName, AdEvent evt, const std::any& sender, const EventArgPtr& args);

    template <class T> void AddEventHandler(AdEvent evt, const AdEventHandler& handler) {
        AddEventHandler(TypeName<T>(), evt, handler);
    }
    template <class T> void RemoveEventHandler(AdEvent evt, const AdEventHandler& handler) {
        RemoveEventHandler(TypeName<T>(), evt, handler);
    }
    template <class T> void RemoveEventHandler(AdEvent evt) { RemoveEventHandler(TypeName<T>(), evt); }
    template <class T> void ClearEventHandler() { ClearEventHandler(TypeName<T>()); }
    template <class T> void RaiseAdEvent(AdEvent evt, const std::any& sender, const EventArgPtr& args) {
        RaiseAdEvent(TypeName<T>(), evt, sender, args);
    }

    // Empties the process-wide registry (test isolation).
    static void ResetRegistry();

private:
    static std::map<std::string, std::unique_ptr<AdService>>& AdServices();
    AdService* Record(const std::string& adName) const;

    std::string _currentName;
    bool _hasCurrent = false;
};

} // namespace ZFramework::Implement
