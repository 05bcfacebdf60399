/* The FreeType modules of the browser build (scripts/cross-deps wasm): the outline fonts that the page and its
 * tests use (OpenType with CFF or TrueType outlines), hinted or auto-hinted, drawn anti-aliased. FreeType's other
 * drivers and renderers (Type 1, CID, PFR, Type 42, Windows FNT, PCF, BDF, monochrome, SDF, SVG) stay out of
 * the page. */
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Driver_ClassRec, cff_driver_class)
FT_USE_MODULE(FT_Module_Class, psaux_module_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, pshinter_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
