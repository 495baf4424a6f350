#pragma once

class QString;
class TfrmPostit;

// The note's picture: chosen from a file, the note sized to it or not, or hidden.
void pumPostit_Image_JustClick(TfrmPostit& note);
void pumPostit_Image_StretchClick(TfrmPostit& note);
void pumPostit_Image_DelClick(TfrmPostit& note);

// Gives note the picture at path, sized to it when sizeToPicture; nothing changes unless it
// loads, and the user is told.
void LoadImageInto(TfrmPostit& note, const QString& path, bool sizeToPicture);
