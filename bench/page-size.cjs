// What the page's files weigh and what makes up its WebAssembly: each file raw, gzip'd (-9) and brotli'd (11),
// the .wasm's sections (wasm-objdump -h, Debian's wabt), and its code by library: the page linked once more
// with a name section (--profiling-funcs, into a scratch folder; the build's files stay as they are), each
// function's body given to the library whose archive defines it (emnm).
//
//   node bench/page-size.cjs build-wasm
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const build = path.resolve(process.argv[2] || 'build-wasm');
const app = path.join(build, 'app');
const run = (command, args, options = {}) =>
  execFileSync(command, args,
    { encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'ignore'], ...options });

for (const name of ['korvane.html', 'korvane.js', 'korvane.wasm']) {
  const bytes = fs.readFileSync(path.join(app, name));
  const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
  const brotli = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  console.log(`${name}: ${bytes.length} bytes, ${gzip} gzip'd, ${brotli} brotli'd`);
}

console.log('\nSections of korvane.wasm:');
for (const line of run('wasm-objdump', ['-h', path.join(app, 'korvane.wasm')]).split('\n')) {
  const match = line.match(/^\s*(\w+) start=.*\(size=0x([0-9a-f]+)\)/);
  if (match) console.log(`  ${match[1].padEnd(10)} ${parseInt(match[2], 16)}`);
}

// The link once more, as the build links it, with the functions' names kept.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-page-size-'));
try {
  const link = fs.readFileSync(path.join(app, 'CMakeFiles/korvane.dir/link.txt'), 'utf8').trim()
    .replace(/ -o korvane\.html/, ` --profiling-funcs -o ${path.join(scratch, 'korvane.html')}`);
  run('sh', ['-c', link], { cwd: app, env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });

  const sysroot = '/usr/share/emscripten/cache/sysroot/lib/wasm32-emscripten';
  const archives = fs.readFileSync(path.join(app, 'CMakeFiles/korvane.dir/linkLibs.rsp'), 'utf8')
    .split(/\s+/).map((word) => word.replace(/"/g, '')).filter((word) => word.endsWith('.a'))
    .map((archive) => path.resolve(app, archive))
    .concat(['libkorvane_app.a', 'libkorvane_command_line.a'].map((archive) => path.join(app, archive)))
    .concat(['libc++.a', 'libc++abi-except.a', 'libc.a', 'libcompiler_rt.a', 'libdlmalloc.a', 'libGL.a']
      .map((archive) => path.join(sysroot, archive)));
  const owner = new Map();
  for (const archive of archives) {
    if (!fs.existsSync(archive)) continue;
    for (const line of run('emnm', ['-C', '--defined-only', archive]).split('\n')) {
      const match = line.match(/^[0-9a-f]+ [TtWw] (.*)$/);
      if (match && !owner.has(match[1])) owner.set(match[1], path.basename(archive));
    }
  }
  const sizes = new Map();
  for (const line of run('wasm-objdump', ['-x', '-j', 'Code', path.join(scratch, 'korvane.wasm')]).split('\n')) {
    const match = line.match(/^ - func\[\d+\] size=(\d+) <(.*)>$/);
    if (!match) continue;
    const library = owner.get(match[2]) || '(emscripten\'s glue and the rest)';
    sizes.set(library, (sizes.get(library) || 0) + Number(match[1]));
  }
  console.log('\nCode of korvane.wasm by library (bytes of function bodies):');
  for (const [library, size] of [...sizes].sort((a, b) => b[1] - a[1])) {
    console.log(`  ${String(size).padStart(8)} ${library}`);
  }
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
