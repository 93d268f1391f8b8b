// Pictures made with cairo, owned and named the way the archive stores them.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct CairoSurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceFree>;
using ContextPtr = std::unique_ptr<cairo_t, CairoFree>;

SurfacePtr NewPicture(int width, int height);
ContextPtr Draw(const SurfacePtr& picture);

// Every picture of the game archive in the order it is listed in "surfaces.dat".
class PictureSet {
public:
    cairo_surface_t* Add(const std::string& name, SurfacePtr picture, bool listed = true);
    cairo_surface_t* Find(const std::string& name) const;
    const std::vector<std::string>& Names() const { return order_; }
    bool Listed(const std::string& name) const { return listed_.at(name); }

private:
    std::map<std::string, SurfacePtr> pictures_;
    std::map<std::string, bool> listed_;
    std::vector<std::string> order_;
};

int PictureWidth(cairo_surface_t* s);
int PictureHeight(cairo_surface_t* s);

// Small drawing helpers shared by the art.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void SetColor(cairo_t* cr, unsigned rgb, double alpha = 1.0);
