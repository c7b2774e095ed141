/*
 * Hands the game's sound requests to the registered router and keeps the listener, router and
 * output device in one shared state. With no router, or once its owner is gone, requests are
 * dropped.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioTrace.h"

namespace hotel {
namespace {

struct AudioState {
  AudioOut::Listener listener;
  Ref<Object> routerOwner;
  AudioRouter* router = nullptr;
  // Starts as the recorder and is not left null by SetDevice, so Device can dereference it.
  std::unique_ptr<AudioDevice> device = std::make_unique<AudioTrace>();
};

AudioState& State() {
  static AudioState state;
  return state;
}

AudioRouter* Router() {
  AudioState& s = State();
  // The router is a plain pointer, usable just as long as its owner lives; the requests fetch it
  // here for that reason.
  return s.routerOwner ? s.router : nullptr;
}

}  // namespace

SoundHandle AudioOut::Play(const AudioClip& clip, bool loop, float duration) {
  if (clip.empty()) return 0;
  // Told before the router is looked up, so it hears effects that nothing will play.
  if (auto& l = State().listener) l(clip, loop, duration);
  AudioRouter* r = Router();
  return r ? r->RouteSfx(clip, loop, duration) : 0;
}

void AudioOut::Stop(SoundHandle sound) {
  if (AudioRouter* r = Router(); r && sound) r->RouteStopSfx(sound);
}

void AudioOut::PlayMusic(const AudioClip& clip, bool loop) {
  if (clip.empty()) return;
  if (AudioRouter* r = Router()) r->RouteMusic(clip, loop);
}

void AudioOut::SetSfxVolume(float volume) {
  if (AudioRouter* r = Router()) r->RouteSfxVolume(volume);
}

void AudioOut::Vibrate() {
  if (AudioRouter* r = Router()) r->RouteVibrate();
}

void AudioOut::SetListener(Listener listener) { State().listener = std::move(listener); }

void AudioOut::SetRouter(Object* owner, AudioRouter* router) {
  State().routerOwner = owner && router ? Ref<Object>(owner) : Ref<Object>();
  State().router = owner ? router : nullptr;
}

AudioDevice& AudioOut::Device() { return *State().device; }

std::unique_ptr<AudioDevice> AudioOut::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (!device) device = std::make_unique<AudioTrace>();
  // Swapped before the router is told, so that it finds the new device through Device. The local
  // then holds the old one to return.
  std::swap(device, State().device);
  if (AudioRouter* r = Router()) r->RouteDeviceChanged();
  return device;
}

AudioTrace* AudioOut::Trace() { return dynamic_cast<AudioTrace*>(State().device.get()); }

}  // namespace hotel
