/*
 * Keeps one process-wide registry from name to service and event handlers, while each AdManager
 * holds just the name of its current service. A forwarded ad call looks that name up afresh
 * through Current, Record and AdService::Service, so emptying the registry or destroying the
 * service's scene object takes effect on the next call. Events take another path: RaiseAdEvent
 * finds the record by name and runs its handlers, whichever service is current. A name must be
 * attached before it can be activated or given handlers.
 */
#include "ZFramework/Implement/AdManager.h"

#include <algorithm>

namespace ZFramework::Implement {

// A service that is not an Engine::Object is kept as a plain pointer whose lifetime cannot be
// followed, so it must outlive its record. The record does not delete it.
AdService::AdService(IAdService* service) : _service(service) {
    if (auto* object = dynamic_cast<Engine::Object*>(service)) {
        _life = Engine::Ref<Engine::Object>(object);
        _isObject = true;
    }
}

IAdService* AdService::Service() const {
    // _life is empty both for a service that was never tracked and for one that is gone; _isObject
    // tells the two apart.
    if (_isObject && !_life) return nullptr;
    return _service;
}

void AdService::AddEvent(AdEvent evt, const AdEventHandler& handler) {
    // Dropping empty handlers here lets RaiseAdEvent call its list without testing each entry.
    // Duplicates are kept and run once per addition.
    if (!handler) return;
    _handlers[evt].push_back(handler);
}

void AdService::Remove(AdEvent evt, const AdEventHandler& handler) {
    auto it = _handlers.find(evt);
    if (it == _handlers.end()) return;
    auto& list = it->second;
    // The last occurrence goes, as removing from a multicast callback does.
    auto found = std::find(list.rbegin(), list.rend(), handler);
    // base() of a reverse iterator lies one past its element, so the iterator is advanced first.
    // Removing a from [a, b, a] finds the one at index 2 and leaves [a, b].
    if (found != list.rend()) list.erase(std::next(found).base());
}

void AdService::Remove(AdEvent evt) { _handlers.erase(evt); }

void AdService::Clear() { _handlers.clear(); }

bool AdService::TryGetHandler(AdEvent evt, std::vector<AdEventHandler>& handler) const {
    auto it = _handlers.find(evt);
    if (it == _handlers.end()) {
        handler.clear();
        return false;
    }
    handler = it->second;
    return true;
}

std::map<std::string, std::unique_ptr<AdService>>& AdManager::AdServices() {
    // Built on first use, so services can be attached during static initialization of other
    // translation units.
    static std::map<std::string, std::unique_ptr<AdService>> services;
    return services;
}

void AdManager::ResetRegistry() { AdServices().clear(); }

AdService* AdManager::Record(const std::string& adName) const {
    auto& services = AdServices();
    auto it = services.find(adName);
    return it == services.end() ? nullptr : it->second.get();
}

// _hasCurrent is needed because an empty _currentName could also be a registered name.
IAdService* AdManager::Current() const {
    if (!_hasCurrent) return nullptr;
    AdService* record = Record(_currentName);
    return record ? record->Service() : nullptr;
}

void AdManager::Attach(const std::string& adName, IAdService* ads) {
    auto& services = AdServices();
    // The first registration wins: a repeated name keeps its service and handlers, and
    // AttachAndActive then activates that earlier service.
    if (services.count(adName)) return;
    services.emplace(adName, std::make_unique<AdService>(ads));
}

void AdManager::AttachAndActive(const std::string& adName, IAdService* ads) {
    Attach(adName, ads);
    Active(adName);
}

void AdManager::Active(const std::string& adName) {
    // An unknown name leaves no service current; the former one is not kept.
    _hasCurrent = Record(adName) != nullptr;
    _currentName = _hasCurrent ? adName : std::string();
}

IAdService* AdManager::GetAd(const std::string& adName) const {
    AdService* record = Record(adName);
    return record ? record->Service() : nullptr;
}

void AdManager::LoadBanner() {
    if (auto* s = Current()) s->LoadBanner();
}
void AdManager::ShowBanner() {
    if (auto* s = Current()) s->ShowBanner();
}
void AdManager::HideBanner() {
    if (auto* s = Current()) s->HideBanner();
}
void AdManager::DestroyBanner() {
    if (auto* s = Current()) s->DestroyBanner();
}
bool AdManager::IsBannerLoaded() {
    auto* s = Current();
    return s && s->IsBannerLoaded();
}
void AdManager::LoadInstitial() {
    if (auto* s = Current()) s->LoadInterstitial();
}
void AdManager::ShowIntestitial() {
    if (auto* s = Current()) s->ShowIntestitial();
}
void AdManager::HideInterstitial() {
    if (auto* s = Current()) s->HideInterstitial();
}
void AdManager::DestroyInterstitial() {
    if (auto* s = Current()) s->DestroyInterstitial();
}
bool AdManager::IsInstitialLoaded() {
    auto* s = Current();
    return s && s->IsInstitialLoaded();
}
void AdManager::LoadRewardedVideo() {
    if (auto* s = Current()) s->LoadRewardedVideo();
}
bool AdManager::IsLoadedRewardedVideo() {
    auto* s = Current();
    return s && s->IsLoadedRewardedVideo();
}
void AdManager::ShowRewardedVideo(std::function<void(bool)> onCompleted) {
    // With no live current service, onCompleted is dropped without being called.
    if (auto* s = Current()) s->ShowRewardedVideo(std::move(onCompleted));
}

void AdManager::AddEventHandler(const std::string& adName, AdEvent evt, const AdEventHandler& handler) {
    if (AdService* record = Record(adName)) record->AddEvent(evt, handler);
}

void AdManager::RemoveEventHandler(const std::string& adName, AdEvent evt, const AdEventHandler& handler) {
    if (AdService* record = Record(adName)) record->Remove(evt, handler);
}

void AdManager::RemoveEventHandler(const std::string& adName, AdEvent evt) {
    if (AdService* record = Record(adName)) record->Remove(evt);
}

void AdManager::ClearEventHandler(const std::string& adName) {
    if (AdService* record = Record(adName)) record->Clear();
}

void AdManager::RaiseAdEvent(const std::string& adName, AdEvent evt, const std::any& sender, const EventArgPtr& args) {
    AdService* record = Record(adName);
    if (!record) return;
    std::vector<AdEventHandler> handlers;
    if (!record->TryGetHandler(evt, handlers)) return;
    // The list is a copy and record is not touched again, so a handler may add or remove handlers,
    // or empty the registry, during the loop. Such changes show at the next raise.
    for (const AdEventHandler& h : handlers) h(sender, args);
}

} // namespace ZFramework::Implement
