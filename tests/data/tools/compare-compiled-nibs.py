# compare-compiled-nibs.py SOURCE OUT TEXT...: reads two compiled nibs (keyed archives in binary
# property lists) with Python's plistlib and checks that OUT is SOURCE with texts changed only: every
# object that is no text is the same, references changed only to other text objects, and each TEXT is
# among OUT's texts. Prints what changed, exits non-zero on the first difference.
import plistlib,sys
src=plistlib.load(open(sys.argv[1],'rb')); out=plistlib.load(open(sys.argv[2],'rb'))
a=src['$objects']; b=out['$objects']
def is_text(o): return isinstance(o,str) or (isinstance(o,dict) and 'NS.string' in o)
assert {k:v for k,v in src.items() if k!='$objects'}=={k:v for k,v in out.items() if k!='$objects'}
changed=0
for i,x in enumerate(a):
    y=b[i]
    if x==y: continue
    if is_text(x) and is_text(y): changed+=1; continue
    assert isinstance(x,dict) and isinstance(y,dict) and x.keys()==y.keys(), (i,x,y)
    for k in x:
        if x[k]!=y[k]:
            assert isinstance(y[k],plistlib.UID) and is_text(b[y[k].data]) and is_text(a[x[k].data]), (i,k)
texts=[o if isinstance(o,str) else o['NS.string'] for o in b if is_text(o)]
print('changed',changed,'appended',len(b)-len(a))
for t in sys.argv[3:]: assert t in texts, t
print('ok')
