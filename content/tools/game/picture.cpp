/*
 * Makes cairo pictures with owning pointers and keeps them by name. A picture comes from
 * NewPicture, is painted through the context from Draw and then moves into PictureSet::Add, which
 * owns it from there on. The maps serve lookup by name, while a separate vector keeps the order of
 * adding.
 */
#include "picture.h"

#include <cmath>
#include <stdexcept>

SurfacePtr NewPicture(int width, int height) {
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports failure through the surface's status and does not return null.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a picture of " + std::to_string(width) + " x " +
                                 std::to_string(height));
    return s;
}

ContextPtr Draw(const SurfacePtr& picture) { return ContextPtr(cairo_create(picture.get())); }

cairo_surface_t* PictureSet::Add(const std::string& name, SurfacePtr picture, bool listed) {
    if (pictures_.count(name)) throw std::runtime_error("picture " + name + " made twice");
    // A dot would clash with the ".png" added later; 28 characters plus ".png" make 32.
    if (name.find('.') != std::string::npos || name.size() > 28)
        throw std::runtime_error("picture name " + name + " cannot be a member name");
    cairo_surface_flush(picture.get());
    cairo_surface_t* raw = picture.get();
    pictures_[name] = std::move(picture);
    listed_[name] = listed;
    order_.push_back(name);
    // Valid for as long as the set lives, as nothing removes a picture.
    return raw;
}

cairo_surface_t* PictureSet::Find(const std::string& name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second.get();
}

int PictureWidth(cairo_surface_t* s) { return cairo_image_surface_get_width(s); }
int PictureHeight(cairo_surface_t* s) { return cairo_image_surface_get_height(s); }

// Cairo's y axis points down, so the four arcs run clockwise from the top right corner and the
// lines between them are implied.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void SetColor(cairo_t* cr, unsigned rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                          (rgb & 255) / 255.0, alpha);
}
