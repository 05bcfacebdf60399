// A test program under node runs in a file system laid out as the page's: emscripten's own in memory, with the
// files the build puts into the page (the label's font under /fonts) and emscripten's devices, and the machine's
// other folders mounted beside them under their own names (the test fonts, the build, the scratch folders). It sees the
// environment it was started in (emscripten gives it a fixed one of its own otherwise), and starts in the folder
// it was started in.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var host = require('fs');
  var own = ['/dev', '/proc', '/fonts'];  // emscripten's devices and process files, and the page's files
  host.readdirSync('/').forEach(function (name) {
    var where = '/' + name;
    if (own.indexOf(where) >= 0 || !host.statSync(where).isDirectory()) return;
    if (!FS.analyzePath(where).exists) FS.mkdir(where);
    FS.mount(NODEFS, { root: where }, where);
  });
  // Linux's full device, which the tests write to for a stream that every write fails on: it reads zeros.
  FS.createDevice('/dev', 'full', function () { return 0; }, function () { throw new Error('no space left'); });
  FS.chdir(process.cwd());
  for (var name in process.env) ENV[name] = process.env[name];
});
