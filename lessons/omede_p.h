// The well-done panel: a picture and applause at the end of a lesson.
#pragma once

#include <cstdint>

#include "host/audio_clip.h"
#include "host/audio_source.h"
#include "host/component.h"
#include "host/picture.h"

// The congratulation panel: a random one of four pictures and a round of applause.
class OmedeP : public host::Behaviour<OmedeP> {
 public:
  host::Object omedeP;
  host::ClipRef hakusyu;
  host::Ref<host::AudioSource> audioSource;
  host::PictureRef omedPIMG01;
  host::PictureRef omedPIMG02;
  host::PictureRef omedPIMG03;
  host::PictureRef omedPIMG04;
  host::PictureRef IMG_kakunou;
  std::int32_t R_NO = 0;
  host::Object spareobject;

  // Shows the panel with a freshly drawn picture and plays the applause.
  void omede();
  // Plays the applause again; picture and visibility stay.
  void omede_down();
  // How many times omede() has run, so whatever animates the panel can tell a new showing from one that
  // finds the panel still shown.
  std::uint32_t showings() const { return showings_; }

 protected:
  void start() override;

 private:
  void play_applause();

  std::uint32_t showings_ = 0;
};

// Shows the congratulation panel the one way every lesson does it: activate the caller's panel,
// find it by its tag (only active objects are found, hence the order), remember it and let its
// OmedeP draw a picture and applaud. False when a step found nothing; earlier steps stay done.
bool show_congratulation_panel(host::World& world, host::Object panel, host::Object& panelobject_O);
