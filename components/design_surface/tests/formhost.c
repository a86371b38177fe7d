/* An empty module: the ActiveX test copies it and puts a saved form into the copy as the
   FORM and FORMDATA resources, the way a build puts forms into an application. */
int SurfaceFormHostMarker = 1;
