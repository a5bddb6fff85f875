#!/usr/bin/env python3
# Counts the #include lines from one game folder into another.
# Usage: tools/include_matrix.py [ROOT] ["dir dir ..."] [from>to,...  to list the lines]
import re,os,sys,collections
root=sys.argv[1] if len(sys.argv)>1 else '.'
dirs=(sys.argv[2] if len(sys.argv)>2 else 'common services levels gameplay stage editor occupy ui flow scenes headless app').split()
m=collections.Counter(); ex=collections.defaultdict(list)
for d in dirs:
  for dp,_,fs in os.walk(os.path.join(root,d)):
    for f in fs:
      if not f.endswith(('.h','.cpp')): continue
      p=os.path.join(dp,f)
      for i,l in enumerate(open(p),1):
        mm=re.match(r'\s*#\s*include\s+"([^"]+)"',l)
        if not mm: continue
        t=mm.group(1).split('/')[0]
        if t in dirs and t!=d:
          m[(d,t)]+=1; ex[(d,t)].append(os.path.relpath(p,root)+':'+str(i)+' '+mm.group(1))
for k,v in sorted(m.items()): print(f"{k[0]:>9} -> {k[1]:<9} {v}")
if len(sys.argv)>3:
  for k in sorted(ex):
    if k[0]+'>'+k[1] in sys.argv[3].split(','):
      for e in ex[k]: print('  ',e)
